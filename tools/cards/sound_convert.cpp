/*
 * Turns the bytes of an MP3, Ogg Vorbis or WAV sound into a 16-bit PCM wave file, all in memory.
 * SoundToWav picks a decoder by the leading bytes. The decoder fills a Pcm with interleaved
 * samples, MixDown reduces it to at most two channels, and WavOf puts a header before it. Decoders
 * report failure through their return value and a message in *problem, and SoundToWav stops at the
 * first failure, so the later steps can rely on a nonzero channel count.
 */
#include "sound_convert.h"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace cards {

namespace {

// A card's sound is a word or a sentence: ten minutes of CD sound is far more than any needs.
const size_t kMaxSamples = size_t(44100) * 2 * 600;

// A rate or channel count of 0 means that no format has been read yet.
struct Pcm {
    int rate = 0, channels = 0;
    std::vector<int16_t> samples;  // interleaved
};

// The limit counts samples over all channels: 44100 * 2 * 600 = 52,920,000. The MP3 and Ogg loops
// ask after each block, so a long sound is stopped while decoding, at most one buffer past the
// limit.
bool TooLong(const Pcm& pcm, std::string* problem) {
    if (pcm.samples.size() <= kMaxSamples) return false;
    *problem = "a sound longer than ten minutes";
    return true;
}

bool DecodeMp3(const std::string& bytes, Pcm* pcm, std::string* problem) {
    int error = MPG123_OK;
    mpg123_handle* mh = mpg123_new(nullptr, &error);
    if (!mh) {
        *problem = "no memory for the MP3 decoder";
        return false;
    }
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Clears the accepted output formats so that the loop below allows signed 16-bit only, at each
    // rate the library supports. The raw copy into int16_t samples depends on this.
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; i++) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // The whole file is fed at once, so a later MPG123_NEED_MORE means the input is used up.
    bool ok = mpg123_open_feed(mh) == MPG123_OK &&
              mpg123_feed(mh, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == MPG123_OK;
    std::vector<unsigned char> buffer(64 * 1024);
    while (ok) {
        size_t done = 0;
        const int r = mpg123_read(mh, buffer.data(), buffer.size(), &done);
        // Samples are taken before the result code is looked at, since a call that ends the stream
        // may still deliver some.
        if (done >= 2) {
            const size_t at = pcm->samples.size();
            pcm->samples.resize(at + done / 2);
            std::memcpy(pcm->samples.data() + at, buffer.data(), done / 2 * 2);
        }
        if (r == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(mh, &rate, &channels, &encoding);
            pcm->rate = int(rate);
            pcm->channels = channels;
        } else if (r == MPG123_NEED_MORE || r == MPG123_DONE) {
            break;
        } else if (r != MPG123_OK) {
            ok = false;
        }
        if (TooLong(*pcm, problem)) {
            mpg123_delete(mh);
            return false;
        }
    }
    mpg123_delete(mh);
    // Channels are still 0 here when no format was ever announced, that is, when no MP3 frame was
    // found.
    if (!ok || pcm->channels == 0 || pcm->samples.empty()) {
        *problem = "a damaged MP3 file";
        return false;
    }
    return true;
}

// The Ogg bytes as a file for the vorbisfile callbacks. The string is borrowed, and at stays
// within 0 and its size, which keeps the subtraction in ReadOgg from wrapping.
struct OggInput {
    const std::string* bytes;
    size_t at;
};

// Works as fread does: returns whole items read, and 0 at the end of the bytes.
size_t ReadOgg(void* into, size_t size, size_t n, void* source) {
    auto* in = static_cast<OggInput*>(source);
    const size_t take = std::min(size * n, in->bytes->size() - in->at);
    std::memcpy(into, in->bytes->data() + in->at, take);
    in->at += take;
    return size ? take / size : 0;
}

// A target outside the bytes fails and leaves the position alone. The end itself is allowed, since
// vorbisfile seeks there to learn the length.
int SeekOgg(void* source, ogg_int64_t offset, int whence) {
    auto* in = static_cast<OggInput*>(source);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(in->at) : int64_t(in->bytes->size());
    const int64_t to = base + offset;
    if (to < 0 || to > int64_t(in->bytes->size())) return -1;
    in->at = size_t(to);
    return 0;
}

long TellOgg(void* source) { return long(static_cast<OggInput*>(source)->at); }

bool DecodeOgg(const std::string& bytes, Pcm* pcm, std::string* problem) {
    OggInput input{&bytes, 0};
    OggVorbis_File vf;
    // There is no close callback because the bytes belong to the caller.
    const ov_callbacks callbacks = {ReadOgg, SeekOgg, nullptr, TellOgg};
    if (ov_open_callbacks(&input, &vf, nullptr, 0, callbacks) != 0) {
        *problem = "a damaged Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    pcm->rate = info ? int(info->rate) : 0;
    pcm->channels = info ? info->channels : 0;
    std::vector<char> buffer(64 * 1024);
    bool ok = pcm->rate > 0 && pcm->channels > 0;
    for (int section = 0; ok;) {
        // Asks for little-endian, two-byte, signed samples; got counts bytes, not samples.
        const long got = ov_read(&vf, buffer.data(), int(buffer.size()), 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) {
            if (got == OV_HOLE) continue;  // a gap in the stream: go on after it
            ok = false;
            break;
        }
        // ov_read has set section to the stream this block came from, so the format is checked
        // before the block is added. A later section of the same format is joined on.
        const vorbis_info* now = ov_info(&vf, section);
        if (!now || now->channels != pcm->channels || now->rate != pcm->rate)
            break;  // a chained stream: the first part
        const size_t at = pcm->samples.size();
        pcm->samples.resize(at + size_t(got) / 2);
        std::memcpy(pcm->samples.data() + at, buffer.data(), size_t(got) / 2 * 2);
        if (TooLong(*pcm, problem)) {
            ov_clear(&vf);
            return false;
        }
    }
    ov_clear(&vf);
    if (!ok || pcm->samples.empty()) {
        *problem = "a damaged Ogg Vorbis file";
        return false;
    }
    return true;
}

// Reads n bytes, at most 4, lowest first: 44 AC 00 00 gives 0xAC44 = 44100. The caller makes sure
// they lie within s.
uint32_t Le(const std::string& s, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; i--) v = (v << 8) | uint8_t(s[at + size_t(i)]);
    return v;
}

// RIFF WAVE with PCM of 8, 16, 24 or 32 bits or 32-bit float samples (plain or extensible format).
bool DecodeWav(const std::string& bytes, Pcm* pcm, std::string* problem) {
    *problem = "a damaged or unknown kind of WAV file";
    int format = 0, bits = 0;
    // Chunks start after "RIFF", the size and "WAVE"; the size in that header is not used.
    size_t at = 12;
    std::string data;
    bool have_format = false, have_data = false;
    while (at + 8 <= bytes.size() && !have_data) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = Le(bytes, at + 4, 4);
        const size_t body = at + 8;
        // The loop condition guarantees the 8 header bytes, so this subtraction cannot wrap.
        // Comparing this way also avoids adding an untrusted size to body.
        if (size > bytes.size() - body) {
            if (id != "data") return false;
            data = bytes.substr(body);  // a data chunk cut short: what is there plays
            have_data = true;
            break;
        }
        if (id == "fmt " && size >= 16) {
            format = int(Le(bytes, body, 2));
            pcm->channels = int(Le(bytes, body + 2, 2));
            pcm->rate = int(Le(bytes, body + 4, 4));
            bits = int(Le(bytes, body + 14, 2));
            // 0xFFFE marks the extensible format, whose actual format code is the first two bytes
            // of the sub-format at offset 24.
            if (format == 0xFFFE && size >= 26) format = int(Le(bytes, body + 24, 2));
            have_format = true;
        } else if (id == "data") {
            data = bytes.substr(body, size);
            have_data = true;
        }
        // Chunks are padded to an even length: one of 5 bytes takes 6 after its header.
        at = body + size + (size & 1);
    }
    // The format chunk must come before the data, as the loop ends there. A rate too large for int
    // turns negative and is refused here too.
    if (!have_format || !have_data || pcm->channels < 1 || pcm->channels > 16 || pcm->rate < 1000 || pcm->rate > 192000)
        return false;
    const bool integer = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floating = format == 3 && bits == 32;
    if (!integer && !floating) return false;
    const size_t width = size_t(bits / 8);
    // Rounds down, so an incomplete last sample is dropped.
    const size_t n = data.size() / width;
    if (n > kMaxSamples) {
        *problem = "a sound longer than ten minutes";
        return false;
    }
    pcm->samples.resize(n);
    for (size_t i = 0; i < n; i++) {
        const size_t p = i * width;
        int32_t v;
        if (floating) {
            float f;
            const uint32_t raw = Le(data, p, 4);
            std::memcpy(&f, &raw, 4);
            // Clamping keeps a sample beyond full scale from overflowing: 1.5 gives 32767, and 0.5
            // gives 16383.
            v = int32_t(std::clamp(f, -1.0f, 1.0f) * 32767.0f);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768 and 255 becomes
            // 32512.
            v = (int32_t(uint8_t(data[p])) - 128) << 8;
        } else {
            v = int32_t(Le(data, p + width - 2, 2) << 16) >> 16;  // the top two bytes, signed
        }
        pcm->samples[i] = int16_t(v);
    }
    return true;
}

// More than two channels are mixed down to one: the cards play mono or stereo.
void MixDown(Pcm* pcm) {
    if (pcm->channels <= 2) return;
    const size_t frames = pcm->samples.size() / size_t(pcm->channels);
    std::vector<int16_t> mono(frames);
    for (size_t f = 0; f < frames; f++) {
        int64_t sum = 0;
        for (int c = 0; c < pcm->channels; c++) sum += pcm->samples[f * size_t(pcm->channels) + size_t(c)];
        // The average of 16-bit values is itself in 16-bit range, so the cast loses nothing.
        mono[f] = int16_t(sum / pcm->channels);
    }
    pcm->samples = std::move(mono);
    pcm->channels = 1;
}

// Appends the low n bytes of v, lowest first, the reverse of Le.
void Put(std::string* s, uint32_t v, int n) {
    for (int i = 0; i < n; i++) s->push_back(char((v >> (8 * i)) & 0xFF));
}

// Needs at least one channel, and writes whole frames only. The sample limit keeps the data size
// well within 32 bits.
std::string WavOf(const Pcm& pcm) {
    const size_t frames = pcm.samples.size() / size_t(pcm.channels);
    const uint32_t data = uint32_t(frames * size_t(pcm.channels) * 2);
    std::string wav = "RIFF";
    wav.reserve(44 + size_t(data));  // made once at its size, not grown sample by sample
    // The RIFF size leaves out its own 8-byte header: "WAVE" 4, format chunk 24 and data header 8
    // make 36.
    Put(&wav, 36 + data, 4);
    wav += "WAVEfmt ";
    Put(&wav, 16, 4);
    Put(&wav, 1, 2);
    Put(&wav, uint32_t(pcm.channels), 2);
    Put(&wav, uint32_t(pcm.rate), 4);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put(&wav, uint32_t(pcm.rate * pcm.channels * 2), 4);
    Put(&wav, uint32_t(pcm.channels * 2), 2);
    Put(&wav, 16, 2);
    wav += "data";
    Put(&wav, data, 4);
    for (size_t i = 0; i < frames * size_t(pcm.channels); i++) Put(&wav, uint16_t(pcm.samples[i]), 2);
    return wav;
}

bool StartsWith(const std::string& bytes, size_t at, const char* magic) {
    const size_t n = std::strlen(magic);
    // The length is tested first because compare throws when at lies past the end.
    return bytes.size() >= at + n && bytes.compare(at, n, magic) == 0;
}

bool LooksLikeMp3(const std::string& bytes) {
    if (StartsWith(bytes, 0, "ID3")) return true;
    // Without an ID3 tag, an MP3 starts with a frame header whose first eleven bits are set, as in
    // FF FB. Two bytes prove little, so SoundToWav tries this test last.
    return bytes.size() >= 2 && uint8_t(bytes[0]) == 0xFF && (uint8_t(bytes[1]) & 0xE0) == 0xE0;
}

}  // namespace

// *wav is written only on success.
bool SoundToWav(const std::string& bytes, std::string* wav, std::string* problem) {
    Pcm pcm;
    bool ok = false;
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) ok = DecodeWav(bytes, &pcm, problem);
    else if (StartsWith(bytes, 0, "OggS")) ok = DecodeOgg(bytes, &pcm, problem);
    else if (LooksLikeMp3(bytes)) ok = DecodeMp3(bytes, &pcm, problem);
    else *problem = "not an MP3, Ogg Vorbis or WAV sound";
    if (!ok) return false;
    MixDown(&pcm);
    *wav = WavOf(pcm);
    return true;
}

}  // namespace cards
