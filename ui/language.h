#pragma once
// The game's language. Every text is written in German, the language the
// game has always spoken and still speaks unless the player asks for
// another; English comes from Qt's translator, with the catalogue built into
// the program. Only the player chooses (--lang, the key L, kept in
// wurlo.ini): the system's locale never does.

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>

namespace wurlo {

enum class Language : uint8_t { German, English };

// The codes on the command line and in wurlo.ini, in the order of Language.
inline constexpr std::array<const char *, 2> kLanguageCodes = {"de", "en"};

inline std::optional<Language> languageNamed(QStringView code)
{
    for (size_t i = 0; i < kLanguageCodes.size(); ++i)
        if (code == QLatin1String(kLanguageCodes[i]))
            return Language(i);
    return std::nullopt;
}

inline const char *languageCode(Language l)
{
    return kLanguageCodes.at(size_t(l));
}

// The language L switches to.
inline Language otherLanguage(Language l)
{
    return l == Language::German ? Language::English : Language::German;
}

// The language in force.
Language language();
// Puts `l` in force for every text asked for from now on, and tells every
// window at once (Qt's LanguageChange, delivered before this returns). Needs
// the application object.
void setLanguage(Language l);

}  // namespace wurlo
