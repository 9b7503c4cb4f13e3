// The word over the display: what is drawn beneath it meanwhile, and what
// the display shows once its time is up.

#include "fixture.h"

#include "ui/notice.h"

#include <QPainter>
#include <QTest>

using namespace wurlo;
using namespace wurlo::test;

namespace {

constexpr int kTime = 20;  // ms: short, the tests wait it out

// The notice paints into the same picture the tests draw in, so each check compares the display
// window's pixels with the word's picture or with `beneath`, the last drawing put there.
class NoticeTest : public ::testing::Test {
protected:
    NoticeTest() : face(nullptr, QImage(faceplate::kSize, QImage::Format_RGB32))
    {
        face.picture().fill(Qt::darkGray);
        drawBeneath(Qt::red);
        notice.OnChange = [this] { ++changes; };
    }

    // Something new in the display window, as a tick or a screen draws it.
    void drawBeneath(QColor colour)
    {
        // The temporary painter ends with this statement, before the copy below reads the picture.
        QPainter(&face.picture()).fillRect(faceplate::kDisplay, colour);
        beneath = face.picture().copy(faceplate::kDisplay);
    }
    QImage shown() { return face.picture().copy(faceplate::kDisplay); }
    // Keeps the event loop running so that the notice can run out; returns once the word is empty,
    // or after 50 * 20 = 1000 ms at the latest.
    void waitForTheEnd() { QTRY_VERIFY_WITH_TIMEOUT(notice.word().isEmpty(), 50 * kTime); }

    // Declared before the notice, which is handed its address, and so destroyed after it.
    PictureControl face;
    Notice notice{&face, kTime};
    QImage beneath;
    int changes = 0;
};

}  // namespace

TEST_F(NoticeTest, StaysOverWhatIsDrawnBeneathAndUncoversTheLatest)
{
    const QImage around = face.picture().copy();
    notice.show(QStringLiteral("Ton aus"));
    EXPECT_EQ(shown(), noticePicture("Ton aus"));
    EXPECT_EQ(notice.word(), QStringLiteral("Ton aus"));
    EXPECT_EQ(changes, 1);

    drawBeneath(Qt::blue);
    // The blue has just overwritten the word's pixels: present() must take it as the new
    // background and put the word back on top.
    notice.present();
    EXPECT_EQ(shown(), noticePicture("Ton aus")) << "the word stays over the new drawing";

    waitForTheEnd();
    EXPECT_EQ(shown(), beneath) << "the latest drawing, not the one the word first covered";
    EXPECT_EQ(changes, 2);
    QImage outside = face.picture().copy();
    // Pastes the first red window over the final blue one, so the two pictures can differ only
    // outside it.
    QPainter(&outside).drawImage(faceplate::kDisplay.topLeft(), around.copy(faceplate::kDisplay));
    EXPECT_EQ(outside, around) << "nothing outside the display window changed";

    drawBeneath(Qt::green);
    notice.present();
    EXPECT_EQ(shown(), beneath) << "gone, it covers nothing";
}

TEST_F(NoticeTest, ASecondWordTakesTheFirstOnesPlace)
{
    notice.show(QStringLiteral("Ton aus"));
    notice.show(QStringLiteral("Ton an"));
    EXPECT_EQ(shown(), noticePicture("Ton an"));
    EXPECT_EQ(changes, 2);
    waitForTheEnd();
    EXPECT_EQ(shown(), beneath) << "what lay beneath the first word, not the first word";
}

TEST_F(NoticeTest, StoppedItStaysAndDrawsNothingMore)
{
    notice.show(QStringLiteral("Ton aus"));
    notice.stop();
    // Five times the notice's 20 ms, so an end still pending would come within the wait.
    QTest::qWait(5 * kTime);
    EXPECT_EQ(notice.word(), QStringLiteral("Ton aus"));
    EXPECT_EQ(shown(), noticePicture("Ton aus"));
    EXPECT_EQ(changes, 1);
}

TEST(Notice, OnAPictureNotYetMadeItShowsNothing)
{
    PictureControl face(nullptr);
    Notice notice(&face, kTime);
    int changes = 0;
    notice.OnChange = [&changes] { ++changes; };
    notice.show(QStringLiteral("Ton aus"));
    EXPECT_TRUE(notice.word().isEmpty());
    EXPECT_TRUE(face.picture().isNull());
    EXPECT_EQ(changes, 0);
}
