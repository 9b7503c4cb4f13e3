#include "ui/InfoUnit.h"

#include "assets/art.h"
#include "ui/version.h"
#include "ui/pictures.h"
#include "ui/speech.h"
#include "ui/platform/widgets/zoom.h"

#include <QEvent>
#include <string_view>

namespace wurlo {

TInfoWnd *InfoWnd = nullptr;

namespace {

// The terms as --version prints them, translated here.
constexpr const char *kTermsText = QT_TRANSLATE_NOOP("wurlo::TInfoWnd", "Freeware: frei zum Weitergeben");
static_assert(std::string_view(kTermsText) == kTerms);

// The label, showing `german` translated, ends where the German text, drawn
// from `left`, ends: the two notice lines keep their right edges in any
// language.
void endAsGerman(QLabel *label, int left, const char *german)
{
    const QString text = QString::fromUtf8(german);
    const int end = zoomed(left) + (label->text() == text ? label->width() : labelWidthFor(label, text));
    label->move(end - label->width(), label->y());
}

}  // namespace

TInfoWnd::TInfoWnd(QWidget *parent) : Form(parent, QStringLiteral("Telvikon - Wurlo"), 488, 152)
{
    const QColor blue(0, 0, 255), yellow(255, 255, 0);
    Image1 = makeLogo(this, 24, 24, [] { return artPixmap(art::kLogo); });
    Image1->setAccessibleName(spoken::logo());
    Label1 = makeLabel(this, 184, 8, QStringLiteral("Wurlo"),
                       {QStringLiteral("Arial"), 64, true, true, QColor(255, 0, 0)});
    // Created after the title and transparent: drawn over its black ground.
    Label2 = makeLabel(this, 192, 72, QString(), {QStringLiteral("Arial"), 15, true, false, blue, true});
    Label3 = makeLabel(this, 448, 8, QStringLiteral("V") + QLatin1String(kShortVersion),
                       {QStringLiteral("Arial"), 16, true, false, QColor(255, 255, 255)});
    Label4 = makeLabel(this, 216, 88, QStringLiteral("www.wurlo.example"),
                       {QStringLiteral("Arial"), 11, true, false, blue, true});
    // The two notice lines end at about the same x, near the right edge.
    Label5 = makeLabel(this, 290, 112, QString(), {QStringLiteral("MS Sans Serif"), 13, false, false, yellow, true});
    Label6 = makeLabel(this, 312, 128, QString(), {QStringLiteral("MS Sans Serif"), 13, false, false, yellow});
    ok = makeOkButton(this, {192, 120, 75, 25}, okIcon);
    translate();
    onZoom(this, [this] { translate(); });  // the lines' ends, measured anew
}

namespace {
const char *const kEnjoy = QT_TRANSLATE_NOOP("wurlo::TInfoWnd", "Viel Spaß und guten Appetit!");
}

void TInfoWnd::translate()
{
    setLabelText(Label2, tr("Ein Spiel für die Westentasche"));
    setLabelText(Label5, tr(kTermsText));
    setLabelText(Label6, tr(kEnjoy));
    whenFontsReady([this] { placeNotices(); });
}

void TInfoWnd::placeNotices()
{
    endAsGerman(Label5, 290, kTermsText);
    endAsGerman(Label6, 312, kEnjoy);
}

void TInfoWnd::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange)
        translate();
    Form::changeEvent(e);
}

void TInfoWnd::showAbout(QPoint main)
{
    placeBy(main, kOffset);
    ShowModal();
}

void TInfoWnd::FormShow()
{
    // The constructor's blue (0, 0, 255) gives way here to the lighter (100, 100, 255). A new
    // colour for these two labels has to be set here, since one given in the constructor is
    // replaced when the dialog is shown.
    setLabelColor(Label2, QColor(100, 100, 255));
    setLabelColor(Label4, QColor(100, 100, 255));
}

}  // namespace wurlo
