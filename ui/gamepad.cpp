#include "ui/gamepad.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace wurlo {

int keyForPad(PadInput input, PadLabels labels)
{
    // Nintendo's pads report their buttons by position: A lies east.
    if (labels == PadLabels::Nintendo) {
        if (input == PadInput::East)
            return Qt::Key_Return;
        if (input == PadInput::South)
            return Qt::Key_Escape;
    }
    switch (input) {
    case PadInput::Up: return Qt::Key_Up;
    case PadInput::Down: return Qt::Key_Down;
    case PadInput::Left: return Qt::Key_Left;
    case PadInput::Right: return Qt::Key_Right;
    case PadInput::Start:
    case PadInput::South: return Qt::Key_Return;
    case PadInput::East:
    case PadInput::Select: return Qt::Key_Escape;
    case PadInput::L1: return Qt::Key_PageUp;
    case PadInput::R1: return Qt::Key_PageDown;
    // The kernel's drivers disagree which of their two codes is the top
    // button (some report the labels X and Y, whose codes are west and
    // north): both stand for the left softkey.
    case PadInput::North:
    case PadInput::West: return Qt::Key_F10;
    case PadInput::Mode: return 0;  // the system's: it opens its own overlay
    }
    return 0;
}

void padPressed(PadInput input, PadLabels labels)
{
    const int key = keyForPad(input, labels);
    QPointer<QWidget> target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!key || !target)
        return;
    const QString text = key == Qt::Key_Return ? QStringLiteral("\r")
                         : key == Qt::Key_Escape ? QStringLiteral("\x1b")
                                                 : QString();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    if (target) {  // the press may have closed the window it went to
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &release);
    }
}

void playWithGamepads(QObject *owner, std::function<void()> unplugged)
{
    Gamepads *pads = Gamepads::watch(owner);
    // Queued: a key may open a dialog whose loop would otherwise run inside
    // the reader.
    QObject::connect(pads, &Gamepads::pressed, owner, &padPressed, Qt::QueuedConnection);
    QObject::connect(pads, &Gamepads::unplugged, owner, std::move(unplugged), Qt::QueuedConnection);
}

}  // namespace wurlo
