#pragma once
// What a screen reader says while the game goes on.
//
// Orca 43 and the UI Automation clients (Narrator, NVDA) both speak the
// keyboard focus moving to another named object; neither speaks an object
// that is renamed, and Orca ignores labels, alerts and text put into a text
// it does not see typed. So each thing to be said is told by moving the
// reader's focus (not the keyboard's: keys still go to the window) to a new
// announcer under the main window, named with the words. Nothing is made
// and nothing is sent while no assistive technology listens.

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>

class QWidget;

namespace wurlo {

// What the reader says besides the display's own words, kept here so that
// they can be translated in one place.
namespace spoken {
QString score(int32_t punkte);                         // "7 Punkte"
QString scoreAndBest(int32_t punkte, int32_t rekord);  // "7 Punkte, Rekord 120 Punkte"
// The game-over dialog: its caption, big title, message, score and record.
QString gameOverName(const QString &caption, const QString &title);
QString gameOverDescription(int32_t punkte, bool record);
// The dialogs' logo, a picture of the creature.
QString logo();
// The best-score dialog, named by its caption, telling the score.
QString bestScoreName(const QString &caption);
QString bestScoreDescription(int32_t rekord);
}  // namespace spoken

class Speech : public QObject {
    Q_OBJECT
public:
    // The announcers become children of `window`; it becomes a frame to a
    // screen reader.
    explicit Speech(QWidget *window);

    // What the display now shows: said now if the window has the focus,
    // and again each time the window gets the focus back.
    void tell(const QString &screen);
    // The same, without a word now (the reader already said it).
    void keep(const QString &screen) { screen_ = screen; }
    // Said once, now, if the window has the focus.
    void say(const QString &words);

    // Whether an assistive technology listens; Qt's own answer unless a
    // test stands in for the reader.
    using Listening = bool (*)();
    static void setListening(Listening listening);

signals:
    // The reader's focus was sent to `announcer`, which holds the words.
    void announced(QWidget *announcer);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void announce(const QString &words);

    QWidget *window_;
    QString screen_;
    std::array<QPointer<QWidget>, 2> announcers_;  // the one before, the last one
};

}  // namespace wurlo
