// Any bytes as a sound file: the WAV reader must accept exactly what the
// rules below accept, told here a second way, and give exactly the frames
// they name. A breach prints what differs and aborts, which libFuzzer
// reports with the input that caused it.

#include "ui/platform/audio/wav.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// The rules. The file starts "RIFF", four bytes of any size, "WAVE". Chunks
// follow from byte 12: an id of four bytes, a 32-bit little-endian length,
// the body, and a pad byte after an odd length; the walk ends where fewer
// than 8 bytes are left. The first "data" chunk holds the samples; when its
// length is 0, 0xFFFFFFFF or more than the bytes left, the samples are the
// bytes left up to the first place, an even number of bytes into the file,
// that holds "LIST", "id3 ", "cue " or "fact" and a length no greater than
// the bytes after those 8 (all the bytes left where there is none), and the
// walk ends there. Any other chunk that claims more
// than is left ends the walk, unless it is a "fmt ", which refuses the file.
// Every "fmt " chunk met must be plain PCM the player can play; the last one
// counts. Plain PCM: at least 16 bytes; tag 1, or tag 0xFFFE with at least 40
// bytes whose bytes 24-39 are the PCM sub-format GUID; 1 or 2 channels; 8 or
// 16 bits; 1000 to 192000 frames a second; the block alignment of one frame;
// the byte rate may say anything. Without a fmt, without data, or with less
// than one whole frame of data, the file is refused; else its whole frames
// are the sound.
struct Format {
    int channels, rate, bits;
    size_t frameBytes() const { return size_t(channels * bits / 8); }
};

struct Expected {
    Format format;
    std::string_view samples;
};

uint32_t le(std::string_view b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | uint8_t(b[at + size_t(i)]);
    return v;
}

std::optional<Format> plainPcm(std::string_view body)
{
    if (body.size() < 16)
        return std::nullopt;
    static constexpr std::string_view pcmGuid("\x01\0\0\0\0\0\x10\0\x80\0\0\xaa\0\x38\x9b\x71", 16);
    const uint32_t tag = le(body, 0, 2);
    const bool pcm = tag == 1 || (tag == 0xFFFE && body.size() >= 40 && body.substr(24, 16) == pcmGuid);
    const Format f{int(le(body, 2, 2)), int(le(body, 4, 4)), int(le(body, 14, 2))};
    const uint32_t align = le(body, 12, 2);
    if (!pcm || f.channels < 1 || f.channels > 2 || (f.bits != 8 && f.bits != 16) || le(body, 4, 4) < 1000
        || le(body, 4, 4) > 192000 || align != f.frameBytes())
        return std::nullopt;
    return f;
}

std::optional<Expected> model(std::string_view file)
{
    if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE")
        return std::nullopt;
    std::optional<Format> format;
    std::optional<std::string_view> data;
    for (uint64_t at = 12; at + 8 <= file.size();) {
        const std::string_view id = file.substr(size_t(at), 4);
        const uint64_t length = le(file, size_t(at) + 4, 4);
        const uint64_t start = at + 8, left = file.size() - start;
        if (id == "data" && !data) {
            const bool toTheEnd = length == 0 || length == 0xFFFFFFFFu || length > left;
            data = file.substr(size_t(start), size_t(toTheEnd ? left : length));
            if (toTheEnd) {
                for (size_t end = size_t(start); end + 8 <= file.size(); end += 2) {
                    const std::string_view name = file.substr(end, 4);
                    const bool trailer = name == "LIST" || name == "id3 " || name == "cue " || name == "fact";
                    if (trailer && le(file, end + 4, 4) <= file.size() - end - 8) {
                        data = data->substr(0, end - size_t(start));
                        break;
                    }
                }
                break;
            }
        } else if (length > left) {
            if (id == "fmt ")
                return std::nullopt;
            break;
        } else if (id == "fmt ") {
            format = plainPcm(file.substr(size_t(start), size_t(length)));
            if (!format)
                return std::nullopt;
        }
        at = start + length + length % 2;
    }
    if (!format || !data || data->size() < format->frameBytes())
        return std::nullopt;
    return Expected{*format, data->substr(0, data->size() / format->frameBytes() * format->frameBytes())};
}

[[noreturn]] void breach(const char *what)
{
    std::fprintf(stderr, "WAV contract broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::optional<wurlo::PcmSound> got =
        wurlo::parsePcmWav(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
    const std::optional<Expected> want = model(bytes);
    if (got.has_value() != want.has_value())
        breach(got ? "accepted what the rules refuse" : "refused what the rules accept");
    if (!got)
        return 0;
    if (got->channels != want->format.channels || got->sampleRate != want->format.rate
        || got->bitsPerSample != want->format.bits)
        breach("another format than the fmt chunk's");
    if (std::string_view(got->samples.constData(), size_t(got->samples.size())) != want->samples)
        breach("other samples than the whole frames of the data");
    return 0;
}
