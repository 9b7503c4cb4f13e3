#include "ui/keys.h"

namespace wurlo {

char gameKeyFor(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return kEnter;
    case Qt::Key_Escape: return kEscape;
    case Qt::Key_Up: return '8';
    case Qt::Key_Down: return '2';
    case Qt::Key_Left: return '4';
    case Qt::Key_Right: return '6';
    default: break;
    }
    if (modifiers & Qt::KeypadModifier) {
        // The keypad with Num Lock off steers as the digits printed on it.
        switch (key) {
        case Qt::Key_Home: return '7';
        case Qt::Key_PageUp: return '9';
        case Qt::Key_Clear: return '5';
        case Qt::Key_End: return '1';
        case Qt::Key_PageDown: return '3';
        default: break;
        }
    }
    if (text.size() == 1 && text[0] >= QLatin1Char('1') && text[0] <= QLatin1Char('9'))
        return char(text[0].unicode());
    if (key >= Qt::Key_1 && key <= Qt::Key_9 && !(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        return char('1' + (key - Qt::Key_1));
    return 0;
}

}  // namespace wurlo
