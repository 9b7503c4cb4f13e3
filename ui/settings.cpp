#include "ui/settings.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <charconv>
#include <optional>

namespace wurlo {

namespace {

class Reader {
public:
    explicit Reader(const QByteArray &bytes) : b_(bytes) {}

    // Skips blanks and control characters, then takes one word (at most 32
    // characters). End of file before a word gives 0.
    std::optional<int64_t> readInteger()
    {
        while (i_ < b_.size() && uint8_t(b_[i_]) <= 32)
            ++i_;
        if (i_ >= b_.size())
            return 0;
        const qsizetype start = i_;
        while (i_ < b_.size() && uint8_t(b_[i_]) > 32 && i_ - start < 32)
            ++i_;
        const char *first = b_.constData() + start;
        const char *last = b_.constData() + i_;
        if (first != last && *first == '+')
            ++first;
        int64_t v = 0;
        const auto [end, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || end != last || first == last)
            return std::nullopt;
        return v;
    }

    // Moves past the end of the current line. A bare LF ends a line too, so
    // a file edited with Linux line ends reads the same.
    void skipLine()
    {
        while (i_ < b_.size()) {
            const char c = b_[i_++];
            if (c == '\r') {
                if (i_ < b_.size() && b_[i_] == '\n')
                    ++i_;
                return;
            }
            if (c == '\n')
                return;
        }
    }

private:
    const QByteArray &b_;
    qsizetype i_ = 0;
};

template <class T>
void assign(T &target, std::optional<int64_t> v)
{
    if (v && *v >= int64_t(std::numeric_limits<T>::min()) && *v <= int64_t(std::numeric_limits<T>::max()))
        target = T(*v);
}

}  // namespace

void parseSettings(const QByteArray &bytes, Settings &s)
{
    Reader r(bytes);
    auto next = [&r] {
        auto v = r.readInteger();
        r.skipLine();
        return v;
    };
    assign(s.toleranz, next());
    assign(s.interval, next());
    assign(s.rekord, next());
    assign(s.left, next());
    assign(s.top, next());
}

QByteArray formatSettings(const Settings &s)
{
    QByteArray out;
    for (const int64_t v : {int64_t(s.toleranz), int64_t(s.interval), int64_t(s.rekord), int64_t(s.left),
                            int64_t(s.top)})
        out += QByteArray::number(v) + "\r\n";
    return out;
}

bool loadSettings(const QString &path, Settings &s)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Five short lines; anything past the first few kilobytes is not ours.
    parseSettings(f.read(4096), s);
    return true;
}

bool saveSettings(const QString &path, const Settings &s)
{
    const QFileInfo info(path);
    if (info.exists()) {
        const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        if (!(info.permissions() & writable) || !info.isFile())
            return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(formatSettings(s));
    return f.commit();
}

}  // namespace wurlo
