#include "ui/settings.h"

#include "ui/platform/files/settingsfile.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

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
    return next(s.toleranz) && next(s.interval) && next(s.rekord) && next(s.left) && next(s.top);
}

void parseSettings(const QByteArray &bytes, Settings &s)
{
    parseSettings(std::string_view(bytes.constData(), size_t(bytes.size())), false, s);
}

QByteArray formatSettings(const Settings &s)
{
    QByteArray out;
    for (const int64_t v : {int64_t(s.toleranz), int64_t(s.interval), int64_t(s.rekord), int64_t(s.left),
                            int64_t(s.top)})
        out += QByteArray::number(v) + "\r\n";
    return out;
}

namespace {

// Five short lines: read a little, and more only while the fifth line has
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
        }
        return formatSettings(s);
    });
}

}  // namespace wurlo
