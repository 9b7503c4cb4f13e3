// Any bytes as wurlo.ini: the reader must give what the read rules say, told
// here a second way, and whatever it reads must come back unchanged through
// the writer. A breach prints what differs and aborts, which libFuzzer
// reports with the input that caused it.

#include "ui/settings.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using wurlo::Settings;

namespace {

// The rules told by lines: CR and LF each end a line; a line holding
// nothing but blanks and control characters does not count; the six values
// are the first words of the first six lines that count. A word is a
// decimal integer with at most one sign, else it keeps the value in force;
// a missing value is 0. The sixth is a switch that reads 0 and 1 only. The
// first words of the lines after the sixth are settings by name,
// "name=value": "language" takes de and en, "contrast" system, high and
// normal, "zoom" the digits 1 to 4, the last one counting; a name of
// no setting here is kept as the word stands (the first 16 such words of at
// most 100 bytes); a word without a name is passed over. A whole file sets
// the named settings it leaves out to their defaults. When the file goes on
// beyond the bytes at hand, the last, unended line gives its word only if a
// blank follows it there, every value after the bytes at hand keeps the one
// in force, and the reading is never complete.
struct Expected {
    Settings s;
    bool complete;
};

std::string_view firstWord(std::string_view line)
{
    size_t b = 0;
    while (b < line.size() && static_cast<unsigned char>(line[b]) <= 32)
        ++b;
    size_t e = b;
    while (e < line.size() && static_cast<unsigned char>(line[e]) > 32)
        ++e;
    return line.substr(b, e - b);
}

// The word's value, or nothing if it is no decimal integer. Values far
// outside 32 bits are held at a bound that is outside them too.
std::optional<long long> number(std::string_view w)
{
    size_t i = 0;
    bool negative = false;
    if (!w.empty() && (w[0] == '+' || w[0] == '-')) {
        negative = w[0] == '-';
        i = 1;
    }
    if (i == w.size())
        return std::nullopt;
    long long v = 0;
    for (; i < w.size(); ++i) {
        if (w[i] < '0' || w[i] > '9')
            return std::nullopt;
        v = std::min(v * 10 + (w[i] - '0'), 1LL << 40);
    }
    return negative ? -v : v;
}

template <class T>
void apply(T &field, std::string_view word, long long lo, long long hi)
{
    const auto v = number(word);
    if (v && *v >= lo && *v <= hi)
        field = T(*v);
}

Expected model(std::string_view bytes, bool more, Settings inForce)
{
    std::vector<std::string_view> words;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            if (const auto w = firstWord(bytes.substr(start, i - start)); !w.empty())
                words.push_back(w);
            start = i + 1;
        }
    const std::string_view last = bytes.substr(start);
    if (const auto w = firstWord(last); !w.empty() && (!more || w.data() + w.size() < last.data() + last.size()))
        words.push_back(w);

    Expected e{inForce, !more};
    const long long i32lo = -2147483648LL, i32hi = 2147483647LL, u32hi = 4294967295LL;
    const auto value = [&](size_t k, auto &field, long long lo, long long hi) {
        if (k < words.size())
            apply(field, words[k], lo, hi);
        else if (!more)
            field = 0;
    };
    value(0, e.s.toleranz, i32lo, i32hi);
    value(1, e.s.interval, 0, u32hi);
    value(2, e.s.rekord, i32lo, i32hi);
    value(3, e.s.left, i32lo, i32hi);
    value(4, e.s.top, i32lo, i32hi);
    value(5, e.s.soundOff, 0, 1);
    if (!more) {
        e.s.language = wurlo::Language::German;
        e.s.contrast = wurlo::Contrast::System;
        e.s.zoom = 1;
        e.s.later.clear();
    }
    for (size_t k = 6; k < words.size(); ++k) {
        const std::string_view w = words[k];
        const size_t eq = w.find('=');
        if (eq == 0 || eq == std::string_view::npos)
            continue;
        if (w.substr(0, eq) == "language") {
            if (w.substr(eq + 1) == "de")
                e.s.language = wurlo::Language::German;
            else if (w.substr(eq + 1) == "en")
                e.s.language = wurlo::Language::English;
        } else if (w.substr(0, eq) == "contrast") {
            for (const auto c : {wurlo::Contrast::System, wurlo::Contrast::High, wurlo::Contrast::Normal})
                if (w.substr(eq + 1) == wurlo::kContrastCodes.at(size_t(c)))
                    e.s.contrast = c;
        } else if (w.substr(0, eq) == "zoom") {
            const std::string_view v = w.substr(eq + 1);
            if (v.size() == 1 && v[0] >= '1' && v[0] <= '4')
                e.s.zoom = v[0] - '0';
        } else if (e.s.later.size() < 16 && w.size() <= 100) {
            e.s.later.append(QByteArray(w.data(), qsizetype(w.size())));
        }
    }
    return e;
}

std::string show(const Settings &s)
{
    return std::to_string(s.toleranz) + ' ' + std::to_string(s.interval) + ' ' + std::to_string(s.rekord) + ' '
           + std::to_string(s.left) + ' ' + std::to_string(s.top) + (s.soundOff ? " off" : "")
           + (s.language == wurlo::Language::English ? " en" : "")
           + (s.contrast != wurlo::Contrast::System ? std::string(" contrast=") + wurlo::kContrastCodes.at(size_t(s.contrast)) : "")
           + (s.zoom != 1 ? " zoom=" + std::to_string(s.zoom) : "")
           + " later:" + s.later.join(',').toStdString();
}

void breach(const char *what, const Settings &got, const Settings &want)
{
    std::fprintf(stderr, "settings contract broken: %s: got %s, want %s\n", what, show(got).c_str(),
                 show(want).c_str());
    std::abort();
}

void roundTrip(const Settings &s)
{
    const QByteArray text = wurlo::formatSettings(s);
    const std::string_view view(text.constData(), size_t(text.size()));
    // Five lines of shortest decimals, each ending in CR LF; a sixth while
    // the sound is off or named lines follow; a named line for English and
    // one for a contrast the player chose, one for a zoom above 1, one for
    // each setting of a later game.
    const int named = (s.language == wurlo::Language::English) + (s.contrast != wurlo::Contrast::System)
                      + (s.zoom != 1) + int(s.later.size());
    const int lines = 5 + (s.soundOff || named > 0) + named;
    if (text.count("\r\n") != lines || text.count('\r') != lines || text.count('\n') != lines
        || !text.endsWith("\r\n"))
        breach("five CR LF lines, a sixth with the sound off or named lines after it", s, s);
    if (named == 0 && text.count("=") != 0)
        breach("a player who changed nothing new gets no named line", s, s);
    Settings back{9, 9, 9, 9, 9};
    wurlo::parseSettings(text, back);
    if (back != s)
        breach("write then read", back, s);
    Settings more{9, 9, 9, 9, 9};
    // The first bytes of a file that may go on are never all of it.
    if (wurlo::parseSettings(view, true, more) || more != s)
        breach("write then read the first bytes", more, s);
    if (const Expected e = model(view, false, {9, 9, 9, 9, 9}); e.s != s)
        breach("written text as the rules read it", e.s, s);
    // As a save in place leaves it over a longer old file until it has cut
    // the rest off: padded.
    for (const qsizetype padding : {1, 3, 40}) {
        Settings padded{9, 9, 9, 9, 9, !s.soundOff};
        wurlo::parseSettings(text + QByteArray(padding, wurlo::kSettingsFiller), padded);
        if (padded != s)
            breach("write, pad, then read", padded, s);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    static const std::array<Settings, 2> inForce{Settings{1, 125, 0, 327, 167}, Settings{-7, 4000000000u, -9, 8, -6, true, wurlo::Language::English, {"old=1"}, wurlo::Contrast::Normal, 3}};
    for (const Settings &start : inForce)
        for (const bool more : {false, true}) {
            Settings got = start;
            const bool complete = wurlo::parseSettings(bytes, more, got);
            const Expected want = model(bytes, more, start);
            if (got != want.s)
                breach(more ? "read the first bytes of a longer file" : "read a whole file", got, want.s);
            if (complete != want.complete)
                breach(complete ? "complete too early" : "incomplete though six values were read", got, want.s);
            if (!more)
                roundTrip(got);
        }
    // Any values, the extremes too, survive writing and reading.
    if (size >= sizeof(Settings)) {
        Settings raw;
        std::memcpy(&raw, data, offsetof(Settings, soundOff));
        raw.soundOff = data[offsetof(Settings, soundOff)] & 1;  // a bool holds 0 or 1 only
        roundTrip(raw);
    }
    return 0;
}
