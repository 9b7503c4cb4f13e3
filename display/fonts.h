#pragma once
// The faces the game's texts ask for by name, mapped onto faces a Debian
// desktop has. Call once, after the application object exists and before
// any text is measured or drawn.

namespace wurlo {

void installFontSubstitutions();

}  // namespace wurlo
