/*
 * Translates key events and presses on the display into the game's characters or the handset's
 * keys. The functions keep no state and look only at their arguments. The keypad modifier decides
 * between steering and the rocker: with it Page Up is the digit 9, without it gameKeyFor() finds
 * nothing and handsetKeyFor() gives the rocker.
 */
#include "ui/keys.h"

#include "core/game.h"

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
    // The typed character goes first, so digits count on layouts that need Shift for them. A typed
    // 0 is outside the range.
    if (text.size() == 1 && text[0] >= QLatin1Char('1') && text[0] <= QLatin1Char('9'))
        return char(text[0].unicode());
    // Without a typed digit the key code decides: Key_4 gives '1' + 3, which is '4'.
    if (key >= Qt::Key_1 && key <= Qt::Key_9 && !(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        return char('1' + (key - Qt::Key_1));
    return 0;
}

HandsetKey handsetKeyFor(int key, Qt::KeyboardModifiers modifiers)
{
    // Shift and the keypad flag are dropped, so the exact comparisons below ignore them:
    // Ctrl+Shift+Q exits, Ctrl+Alt+Q does not.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held == Qt::ControlModifier && key == Qt::Key_Q)
        return HandsetKey::Exit;
    if (held == Qt::AltModifier && key == Qt::Key_F4)
        return HandsetKey::Exit;
    if (held)
        return HandsetKey::None;  // the desktop's shortcuts stay the desktop's
    switch (key) {
    case Qt::Key_F10:
    case Qt::Key_Menu: return HandsetKey::Menu;
    case Qt::Key_F1: return HandsetKey::Help;
    case Qt::Key_M: return HandsetKey::Sound;
    case Qt::Key_L: return HandsetKey::Language;
    case Qt::Key_H: return HandsetKey::Contrast;
    case Qt::Key_P: return HandsetKey::Score;
    default: break;
    }
    // The keypad's Page Up and Page Down steer (gameKeyFor).
    if (!(modifiers & Qt::KeypadModifier)) {
        if (key == Qt::Key_PageUp)
            return HandsetKey::Up;
        if (key == Qt::Key_PageDown)
            return HandsetKey::Down;
    }
    return HandsetKey::None;
}

HandsetKey menuArrowFor(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad's 8 and 2 without Num Lock come as arrows too: they steer.
    if (modifiers & (Qt::KeypadModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return HandsetKey::None;
    return key == Qt::Key_Up ? HandsetKey::Up : key == Qt::Key_Down ? HandsetKey::Down : HandsetKey::None;
}

char keyForPress(int32_t head, int headx, int heady, int x, int y)
{
    // Rows count downwards: with the head in row 5, a press in row 3 gives '8', in row 7 '2', in
    // row 5 nothing.
    if (head == kHeadLeft || head == kHeadRight)
        return y < heady ? '8' : y > heady ? '2' : 0;
    if (head == kHeadUp || head == kHeadDown)
        return x < headx ? '4' : x > headx ? '6' : 0;
    return 0;
}

}  // namespace wurlo
