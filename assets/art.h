#pragma once
// The game's pictures among its resources, and their one reader. The art
// generator (gen/) draws each picture at 1x and again at two, three and four
// times the size for high-dpi screens and the zoom (its @2x, @3x and @4x
// drawings), and stores them as raw pixels: reading one needs no image
// decoder, and Qt's image reader, which loads every image format plugin to
// ask which of them reads a file, never runs.

#include "assets/resources.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>

namespace wurlo::art {

// The pictures, by their names among the resources (":/assets/faceplate",
// ":/assets/faceplate@2x", ... ":/assets/faceplate@4x").
inline constexpr const char *kFaceplate = "faceplate";
inline constexpr const char *kLogo = "logo";
inline constexpr const char *kLogoCrash = "logo_crash";
inline constexpr const char *kIcon = "icon";
inline constexpr const char *kCheck = "check";
inline constexpr std::array kPictures{kFaceplate, kLogo, kLogoCrash, kIcon, kCheck};

// The scales every picture is drawn at: 1 to kMaxScale.
inline constexpr int kMaxScale = 4;

// The file that holds a picture's drawing at `scale` (1 to kMaxScale):
// "faceplate", "faceplate@2x", "faceplate@3x", "faceplate@4x".
QString fileName(const char *picture, int scale);

// The stored form: a 16-byte header ("WPIX", then width, height and the
// QImage::Format as 32-bit little-endian numbers), then the rows of 32-bit
// pixels, top to bottom, without padding. Opaque pictures are stored as
// Format_RGB32, the others as Format_ARGB32, so they read back exactly as
// drawn.
QByteArray encode(const QImage &picture);
// Null for anything that is not a picture in the stored form.
QImage decode(QByteArray stored);

// The picture's drawing at `scale`, whose device pixel ratio is `scale`;
// null where there is none (any scale outside 1 to kMaxScale).
QImage load(const char *picture, int scale = 1);

}  // namespace wurlo::art
