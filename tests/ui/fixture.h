#pragma once

#include "core/game.h"
#include "display/canvas.h"
#include "display/faceplate.h"
#include "display/screens.h"
#include "ui/CrashUnit.h"
#include "ui/WurloUnit.h"
#include "ui/forms.h"
#include "ui/sounds.h"

#include "board_text.h"
#include "test_random.h"

#include <QApplication>
#include <QImage>
#include <QPoint>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>
#include <vector>

// Positions as a reader writes them, not as bytes.
inline void PrintTo(const QPoint &p, std::ostream *os)
{
    *os << "(" << p.x() << ", " << p.y() << ")";
}

namespace wurlo {
inline void PrintTo(SoundEvent e, std::ostream *os)
{
    *os << soundFileName(e).toStdString();
}
}  // namespace wurlo

namespace wurlo::test {

struct SoundLog : Sounds {
    explicit SoundLog(std::vector<SoundEvent> *log) : log(log) {}
    void play(SoundEvent e) override { log->push_back(e); }
    std::vector<SoundEvent> *log;
};

// All five windows, with food always placed at (0,0) and sounds recorded.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto rnd = std::make_unique<ScriptedRandom>();
        rnd->thenAlways(0);
        random = rnd.get();
        createForms(std::move(rnd), std::make_unique<SoundLog>(&sounds));
        w = WurloWnd;
    }
    void TearDown() override { destroyForms(); }

    // What the player sees in the display window of the faceplate.
    QImage shownDisplay() const { return w->disp->picture().copy(faceplate::kDisplay); }

    TWurloWnd *w = nullptr;
    ScriptedRandom *random = nullptr;
    std::vector<SoundEvent> sounds;
};

// The display window as it shows `word` over it.
inline QImage noticePicture(const char *word)
{
    QImage face(faceplate::kSize, QImage::Format_RGB32);
    Canvas c(&face);
    drawNotice(c, QString::fromUtf8(word));
    return face.copy(faceplate::kDisplay);
}

// Schedules, before a modal dialog opens, a look at it and a press of its OK
// button. `seen` is set when a modal dialog was found.
inline void closeNextModal(std::function<void(QWidget *)> inspect, bool *seen)
{
    QTimer::singleShot(0, [inspect, seen] {
        QWidget *m = QApplication::activeModalWidget();
        *seen = m != nullptr;
        if (!m)
            return;
        inspect(m);
        if (auto *ok = m->findChild<QPushButton *>())
            ok->click();
    });
}

}  // namespace wurlo::test
