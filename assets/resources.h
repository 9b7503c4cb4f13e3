#pragma once
// Where the generated pictures and sounds lie among the program's resources:
// ":/assets/faceplate", ":/assets/mampf.wav".

namespace wurlo {

inline constexpr const char *kResourcePrefix = "/assets";

}  // namespace wurlo
