#pragma once
// The high-contrast display: --high-contrast, the key H, kept in wurlo.ini;
// on a system whose own high-contrast mode is on, on from the start unless
// the player switched it off in the game.

#include <array>
#include <cstdint>

class QWidget;

namespace wurlo {

class PictureControl;

// The player's choice: none (the system's mode decides), on, or off even
// while the system's mode is on.
enum class Contrast : uint8_t { System, High, Normal };

// The words in wurlo.ini, in the order of Contrast.
inline constexpr std::array<const char *, 3> kContrastCodes = {"system", "high", "normal"};

// Whether the display is in high contrast.
inline bool highContrast(Contrast c, bool systemHigh)
{
    return c == Contrast::High || (c == Contrast::System && systemHigh);
}

// The choice after H: the other state. Off is kept as a choice only where
// the system's mode would switch it on again, so a player who tries it and
// switches it off again keeps a file without it.
inline Contrast toggled(Contrast c, bool systemHigh)
{
    if (!highContrast(c, systemHigh))
        return Contrast::High;
    return systemHigh ? Contrast::Normal : Contrast::System;
}

// Shows `display` (the faceplate) and the texts of every dialog under
// `window` in high contrast, or in their own colours; at once.
void showContrast(QWidget *window, PictureControl *display, bool high);

}  // namespace wurlo
