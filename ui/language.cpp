#include "ui/language.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTranslator>

namespace wurlo {

namespace {

Language inForce = Language::German;

QTranslator &english()
{
    // Loaded once, from the catalogue among the program's resources.
    static QTranslator *t = [] {
        auto *t = new QTranslator(QCoreApplication::instance());
        if (!t->load(QStringLiteral(":/i18n/wurlo_en.qm")))
            qWarning("the English texts are missing from the program");
        return t;
    }();
    return *t;
}

}  // namespace

Language language()
{
    return inForce;
}

void setLanguage(Language l)
{
    if (l == inForce)
        return;
    inForce = l;
    // German needs no translator: it is the texts as written.
    if (l == Language::English)
        QCoreApplication::installTranslator(&english());
    else
        QCoreApplication::removeTranslator(&english());
    // Qt posts the change to the application, which posts it on to each
    // window: the windows put up their new texts now, not after whatever the
    // caller does next.
    for (int hop = 0; hop < 2; ++hop)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

}  // namespace wurlo
