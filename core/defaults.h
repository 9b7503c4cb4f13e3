#pragma once
// What the game plays with until wurlo.ini or the options say otherwise. The
// core's setDefaults(), the window's tick timer, the settings file and the
// options dialog all start from these.

#include <cstdint>

namespace wurlo {

inline constexpr int32_t kDefaultToleranz = 1;
// The tick interval in ms: speed level 6.
inline constexpr uint32_t kDefaultInterval = 125;

}  // namespace wurlo
