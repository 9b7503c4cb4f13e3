/*
 * Switches the recolouring of the faceplate and of the label texts together; an empty function
 * stands for their own colours in both.
 */
#include "ui/contrast.h"

#include "display/palette.h"
#include "ui/platform/widgets/form.h"
#include "ui/platform/widgets/picture.h"

namespace wurlo {

void showContrast(QWidget *window, PictureControl *display, bool high)
{
    display->setRecolour(high ? [](QImage &part, const QRect &where) { recolourDisplay(part, where); }
                              : std::function<void(QImage &, const QRect &)>());
    // Set before the refresh below, which is to work with the new filter.
    setLabelColorFilter(high ? highContrastText : std::function<QColor(const QColor &)>());
    refreshLabelColors(window);
}

}  // namespace wurlo
