#include "ui/settings.h"

#include "ui/platform/files/settingsfile.h"
#include "ui/zoom.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <tuple>

namespace wurlo {

namespace {

bool blank(char c)
{
    return uint8_t(c) <= 32;
}

// A decimal integer with at most one sign; anything else is no number.
std::optional<int64_t> toInteger(std::string_view word)
{
    const char *first = word.data();
    const char *last = first + word.size();
    const bool signed_ = first != last && (*first == '+' || *first == '-');
    if (last - first <= signed_ || first[signed_] < '0' || first[signed_] > '9')
        return std::nullopt;
    if (*first == '+')
        ++first;  // from_chars takes a minus sign only
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return v;
}

template <class T>
void assign(T &target, std::optional<int64_t> v)
{
    if (v && *v >= int64_t(std::numeric_limits<T>::min()) && *v <= int64_t(std::numeric_limits<T>::max()))
        target = T(*v);
}

// A switch reads 0 and 1 only: a stray line of another number after the five
// the game has always written turns nothing off.
void assign(bool &target, std::optional<int64_t> v)
{
    if (v == 0 || v == 1)
        target = *v == 1;
}

template <class T>
struct Field {
    T Settings::*member;
    // Written only while it differs from its default (it may stand last
    // only, after the lines that are always written).
    bool onlyWhenSet = false;
};

// A setting after the sixth line: its name, its member and its values
// (index i of `values` stands for T(first + i); the first is the default).
template <class T, size_t N>
struct Named {
    const char *name;
    T Settings::*member;
    std::array<const char *, N> values;
    int first = 0;
};

// Every line of wurlo.ini, in order: reading, writing and the struct meet
// here only. The six numbered lines, then the named ones.
// The value that index `i` of a named setting's words stands for.
template <class T, size_t N>
T valueOf(const Named<T, N> &named, size_t i)
{
    return T(named.first + int(i));
}

constexpr std::tuple kNamed{
    Named<Language, kLanguageCodes.size()>{"language", &Settings::language, kLanguageCodes},
    Named<Contrast, kContrastCodes.size()>{"contrast", &Settings::contrast, kContrastCodes},
    Named<int, kZoomCodes.size()>{"zoom", &Settings::zoom, kZoomCodes, 1},
};

constexpr std::tuple kFields{
    Field<int32_t>{&Settings::toleranz},
    Field<uint32_t>{&Settings::interval},
    Field<int32_t>{&Settings::rekord},
    Field<int32_t>{&Settings::left},
    Field<int32_t>{&Settings::top},
    Field<bool>{&Settings::soundOff, true},
};

}  // namespace

bool parseSettings(std::string_view b, bool more, Settings &s)
{
    size_t i = 0;
    // Skips blanks and control characters, takes one word and moves past the
    // end of its line. A bare LF ends a line too, so a file edited with Linux
    // line ends reads the same. False when the end of `b` comes too early.
    const auto next = [&](auto &target) {
        while (i < b.size() && blank(b[i]))
            ++i;
        if (i == b.size()) {
            if (more)
                return false;
            target = 0;
            return true;
        }
        const size_t start = i;
        while (i < b.size() && !blank(b[i]))
            ++i;
        if (i == b.size() && more)
            return false;
        assign(target, toInteger(b.substr(start, i - start)));
        while (i < b.size()) {
            const char c = b[i++];
            if (c == '\r') {
                if (i < b.size() && b[i] == '\n')
                    ++i;
                break;
            }
            if (c == '\n')
                break;
        }
        return true;
    };
    if (!std::apply([&](const auto &...field) { return (next(s.*field.member) && ...); }, kFields))
        return false;

    // The named lines: a whole file says which it leaves at their defaults.
    if (!more) {
        std::apply([&](const auto &...named) { ((s.*named.member = valueOf(named, 0)), ...); }, kNamed);
        s.later.clear();
    }
    while (i < b.size()) {
        while (i < b.size() && blank(b[i]))
            ++i;
        const size_t start = i;
        while (i < b.size() && !blank(b[i]))
            ++i;
        if (i == b.size() && more)
            return false;  // a word the next bytes may go on
        const std::string_view word = b.substr(start, i - start);
        while (i < b.size() && b[i] != '\r' && b[i] != '\n')
            ++i;
        const size_t assign = word.find('=');
        if (assign == 0 || assign == std::string_view::npos)
            continue;
        const std::string_view name = word.substr(0, assign), value = word.substr(assign + 1);
        bool known = false;
        const auto take = [&](const auto &named) {
            if (name != named.name)
                return;
            known = true;
            for (size_t v = 0; v < named.values.size(); ++v)
                if (value == named.values[v])
                    s.*named.member = valueOf(named, v);
        };
        std::apply([&](const auto &...named) { (take(named), ...); }, kNamed);
        if (!known && s.later.size() < kLaterSettings && qsizetype(word.size()) <= kLaterSettingLength)
            s.later.append(QByteArray(word.data(), qsizetype(word.size())));
    }
    return !more;
}

void parseSettings(const QByteArray &bytes, Settings &s)
{
    parseSettings(std::string_view(bytes.constData(), size_t(bytes.size())), false, s);
}

QByteArray formatSettings(const Settings &s)
{
    QByteArray out;
    const auto line = [&](const auto &field) {
        const auto v = s.*field.member;
        if (!field.onlyWhenSet || v != decltype(v){})
            out += QByteArray::number(int64_t(v)) + "\r\n";
    };
    QByteArray named;
    const auto namedLine = [&](const auto &field) {
        // A value of none of the words (no game of ours makes one) is none.
        if (const int v = int(s.*field.member) - field.first; v > 0 && size_t(v) < field.values.size())
            named += QByteArray(field.name) + '=' + field.values.at(size_t(v)) + "\r\n";
    };
    std::apply([&](const auto &...field) { (namedLine(field), ...); }, kNamed);
    for (const QByteArray &word : s.later)
        named += word + "\r\n";
    std::apply([&](const auto &...field) { (line(field), ...); }, kFields);
    // The sixth keeps its place whenever named lines follow it.
    if (!named.isEmpty() && !s.soundOff)
        out += "0\r\n";
    return out + named;
}

namespace {

// A few short lines: read a little, and more only while the last line has
// not ended.
void readFrom(QFileDevice &f, Settings &s)
{
    QByteArray bytes;
    Settings read = s;
    for (qsizetype want = 4096;; want = std::min(2 * want, kSettingsReadLimit)) {
        const QByteArray chunk = f.read(want - bytes.size());
        bytes += chunk;
        const bool failed = f.error() != QFileDevice::NoError;
        const bool more = failed || bytes.size() == want;
        read = s;
        if (parseSettings(std::string_view(bytes.constData(), size_t(bytes.size())), more, read) || !more
            || failed || want == kSettingsReadLimit)
            break;
    }
    s = read;
}

}  // namespace

bool loadSettings(const QString &path, Settings &s)
{
    return readSettingsFile(path, [&](QFileDevice &f) { readFrom(f, s); });
}

bool saveSettings(const QString &path, Settings s)
{
    return writeSettingsFile(path, [&](QFileDevice *now) {
        // Another copy of the game may have saved a higher best score.
        Settings inFile = s;
        if (now) {
            readFrom(*now, inFile);
            s.rekord = std::max(s.rekord, inFile.rekord);
            // Settings of a later game, which this one does not know, stay.
            s.later = inFile.later;
        }
        return formatSettings(s);
    }, kSettingsFiller);
}

}  // namespace wurlo
