// Reading RIFF/WAVE PCM files.
#include "media/wave_file.h"

#include <cstring>

namespace media {

namespace {

constexpr uint16_t kFormatPcm = 1;
// Marks a header whose real format stands further on, in its sub-format.
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened before the shift, as a top byte of 0x80 or more would overflow a signed
// int. 44 AC 00 00 gives 44100.
uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Returns false so that a check can set the reason and leave in one statement; error may be null.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    uint32_t rate = 0;
    int block_align = 0;
    int bits = 0;
};

// The caller has checked that size bytes can be read at body. The average byte rate at offset 8 is
// passed over.
bool ReadFormat(const uint8_t* body, uint32_t size, Format* format, std::string* error) {
    if (size < 16) return Fail(error, "the format chunk is too short");
    format->tag = Le16(body);
    format->channels = Le16(body + 2);
    format->rate = Le32(body + 4);
    format->block_align = Le16(body + 12);
    format->bits = Le16(body + 14);
    // The extensible form names its real format in the first two bytes of its sub-format.
    if (format->tag == kFormatExtensible && size >= 26) format->tag = Le16(body + 24);
    // An extensible chunk too short to hold a sub-format keeps its own tag and is refused here as
    // format 65534.
    if (format->tag != kFormatPcm) return Fail(error, "not PCM (format " + std::to_string(format->tag) + ")");
    if (format->channels != 1 && format->channels != 2)
        return Fail(error, std::to_string(format->channels) + " channels (1 or 2 can be played)");
    if (format->bits != 8 && format->bits != 16)
        return Fail(error, std::to_string(format->bits) + " bits a sample (8 or 16 can be played)");
    if (format->rate == 0 || format->rate > 1000000)
        return Fail(error, "a sample rate of " + std::to_string(format->rate));
    // Stereo at 16 bits must give 2 * 16 / 8 = 4. This also guarantees a block size above zero,
    // which ReadWave divides by.
    if (format->block_align != format->channels * format->bits / 8)
        return Fail(error, "a block size of " + std::to_string(format->block_align) + " does not match the format");
    return true;
}

}  // namespace

// A non-null header must have 8 readable bytes. A RIFF size of 36 gives an image of 44 bytes, as
// that field leaves out the tag and itself.
size_t WaveImageSize(const uint8_t* header) {
    if (!header || std::memcmp(header, "RIFF", 4) != 0) return 0;
    return size_t(Le32(header + 4)) + 8;
}

bool ReadWave(const uint8_t* data, size_t size, display::Wave* wave, std::string* error) {
    if (!data || size < 12) return Fail(error, "too short for a wave file");
    if (std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail(error, "not a RIFF/WAVE file");
    // A RIFF size beyond the file's end is common in files cut short; the chunks themselves are checked.
    size_t end = size;
    size_t riff_end = size_t(Le32(data + 4)) + 8;
    // Bytes after the RIFF image are ignored. A size that would end inside the 12-byte header is
    // disregarded, so end stays at or above the starting pos.
    if (riff_end >= 12 && riff_end < end) end = riff_end;

    Format format;
    bool has_format = false;
    const uint8_t* samples = nullptr;
    size_t sample_bytes = 0;
    size_t pos = 12;
    // pos stays at or below end, so the subtraction cannot wrap; fewer than 8 bytes left cannot
    // hold a chunk header.
    while (end - pos >= 8) {
        const uint8_t* id = data + pos;
        uint32_t chunk_size = Le32(data + pos + 4);
        size_t body = pos + 8;
        bool is_format = std::memcmp(id, "fmt ", 4) == 0;
        bool is_data = std::memcmp(id, "data", 4) == 0;
        // Compared with the room left rather than by adding to body, which a huge chunk size could
        // overflow where size_t is 32 bits.
        if (chunk_size > end - body) {
            if (is_format || is_data)
                return Fail(error, std::string("the ") + (is_format ? "format" : "data") +
                                       " chunk runs past the end of the file");
            break;  // a trailing chunk cut short: what came before is whole
        }
        // The first chunk of each kind counts and later ones are skipped. Samples are only pointed
        // at here, since the format may come after them.
        if (is_format && !has_format) {
            if (!ReadFormat(data + body, chunk_size, &format, error)) return false;
            has_format = true;
        } else if (is_data && !samples) {
            samples = data + body;
            sample_bytes = chunk_size;
        }
        // A 5-byte chunk is followed by one pad byte, so the next begins 6 after body. When the
        // pad is missing at the very end the loop stops, with the chunk already taken.
        size_t next = body + chunk_size + (chunk_size & 1);
        if (next > end) break;
        pos = next;
    }
    if (!has_format) return Fail(error, "no format chunk");
    if (!samples) return Fail(error, "no data chunk");

    // With 4-byte frames, 1002 bytes become 1000.
    sample_bytes -= sample_bytes % size_t(format.block_align);  // a partial last frame is dropped
    // The wave is touched only once every check has passed, so a failure leaves it as it was. An
    // empty data chunk succeeds with no samples.
    wave->rate = int(format.rate);
    wave->channels = format.channels;
    wave->bits = format.bits;
    wave->data.assign(reinterpret_cast<const char*>(samples), sample_bytes);
    return true;
}

}  // namespace media
