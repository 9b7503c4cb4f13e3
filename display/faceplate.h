#pragma once
// Where things lie on the faceplate picture, in pixels from its top-left
// corner: the display window and the keys under the main window's hot spots.
// The art generator draws each key here, the window puts its hot spots here
// and the tests read the places from here, so moving a key moves its art, its
// hot spot and its tests together.

#include <QRect>
#include <QSize>

namespace wurlo::faceplate {

// The whole picture. The main window shows it less a trim at the right and
// bottom (kFaceplateTrim, ui/placement.h).
inline constexpr QSize kSize{371, 435};

// The display window: the display image covers exactly this rectangle.
inline constexpr QRect kDisplay{79, 109, 200, 110};

// The dark strip of the bezel under the display window: where a word is told
// while a game runs, so it hides nothing of the board.
inline constexpr QRect kBesideDisplay{89, 227, 180, 15};

// The keys, in the order the window creates their hot spots.
inline constexpr QRect kRedKey{232, 352, 65, 41};        // exit
inline constexpr QRect kGreenKey{64, 352, 65, 41};       // go
inline constexpr QRect kLeftSoftkey{80, 272, 49, 41};    // pop
inline constexpr QRect kMoveIcon{337, 9, 24, 24};        // move
inline constexpr QRect kRockerUp{160, 288, 49, 41};      // up
inline constexpr QRect kRockerDown{152, 328, 65, 41};    // dn, above up where the two overlap
inline constexpr QRect kRightSoftkey{232, 272, 49, 41};  // sk2
inline constexpr QRect kHelpIcon{337, 37, 24, 24};       // help

}  // namespace wurlo::faceplate
