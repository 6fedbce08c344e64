// The RIFF/WAVE reader: real files made by sox, and files built byte by byte, whole and damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/wave_file.h"

namespace {

// A file that cannot be opened gives an empty vector, not an error: the stream iterator of a
// failed stream equals the end iterator at once. Callers therefore assert that the result is not
// empty before they test anything with it.
std::vector<uint8_t> ReadDataFile(const std::string& name) {
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/media/data/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Low byte first, as RIFF stores numbers: 22050 is 0x5622 and gives the bytes 22 56. The braces
// make a string of exactly two characters, so zero bytes are kept; bits above the sixteenth are
// dropped.
std::string Le16(unsigned v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; }
std::string Le32(uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }

// The size field counts the body alone, without the padding byte that keeps the next chunk at an
// even offset. "abc" is written with size 3 but takes 4 bytes after its header.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string chunk = id + Le32(uint32_t(body.size())) + body;
    if (body.size() & 1) chunk += '\0';
    return chunk;
}

// A negative block_align means the matching one is worked out: 2 channels of 16 bits give 4, and a
// byte rate of 22050 * 4 = 88200. A test passes its own value to make a wrong one, or where the
// division loses bits: 1 * 12 / 8 would give 1.
std::string FormatBody(unsigned tag, unsigned channels, uint32_t rate, unsigned bits, int block_align = -1) {
    unsigned align = block_align >= 0 ? unsigned(block_align) : channels * bits / 8;
    return Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}

// The RIFF size leaves out its own 8-byte header, so it is the 4 bytes of "WAVE" plus the chunks.
std::string Riff(const std::string& chunks) { return "RIFF" + Le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }

const std::string kSamples = "\x10\x20\x30\x40\x50\x60\x70\x80";  // 8 bytes: 2 frames of 16-bit stereo

struct WaveCase {
    const char* what;
    std::string file;
    bool ok;
    const char* error;  // part of the reason when refused
};

bool Read(const std::string& file, display::Wave* wave, std::string* error) {
    // A copy of exactly the file's size, so that a read past its end is caught by the sanitizers.
    std::vector<uint8_t> bytes(file.begin(), file.end());
    return media::ReadWave(bytes.data(), bytes.size(), wave, error);
}

TEST(WaveFile, WholeAndDamagedFilesBuiltByteByByte) {
    const std::string fmt = Chunk("fmt ", FormatBody(1, 2, 22050, 16));
    const std::string data = Chunk("data", kSamples);
    // Built by hand because Chunk writes the true size: the header promises 100 bytes and 8
    // follow.
    const std::string cut_data = "data" + Le32(100) + kSamples;
    // The 16 common bytes are followed by 22 more, as the Le16(22) says: valid bits (2), channel
    // mask (4), the format tag 1 for PCM (2) and the 14 bytes that complete the subformat's
    // identifier. The explicit length 14 is needed because the literal holds zero bytes, at which
    // a plain conversion would stop.
    std::string extensible = FormatBody(0xFFFE, 2, 22050, 16) + Le16(22) + Le16(16) + Le32(3) + Le16(1) +
                             std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // Accepted rows must all hold the same format and samples, since the loop compares them with
    // one set of values. Rows with a bad format field keep the others consistent, so that the
    // reason found is the one meant.
    const WaveCase cases[] = {
        {"plain", Riff(fmt + data), true, ""},
        {"data before format", Riff(data + fmt), true, ""},
        {"an odd-sized chunk before the format is padded", Riff(Chunk("LIST", "abc") + fmt + data), true, ""},
        {"a RIFF size past the end of the file", "RIFF" + Le32(5000) + "WAVE" + fmt + data, true, ""},
        {"a cut trailing chunk after the data", "RIFF" + Le32(5000) + "WAVE" + fmt + data + "junk" + Le32(99) + "x",
         true, ""},
        {"the extensible form of PCM", Riff(Chunk("fmt ", extensible) + data), true, ""},
        {"too short", "RIFF" + Le32(4), false, "too short"},
        {"not RIFF", "RIFX" + Le32(4) + "WAVE" + fmt + data, false, "not a RIFF/WAVE"},
        {"not WAVE", "RIFF" + Le32(4) + "AVI " + fmt + data, false, "not a RIFF/WAVE"},
        {"no format chunk", Riff(data), false, "no format"},
        {"no data chunk", Riff(fmt), false, "no data"},
        {"a format chunk too short", Riff(Chunk("fmt ", FormatBody(1, 2, 22050, 16).substr(0, 14)) + data), false,
         "too short"},
        {"a-law", Riff(Chunk("fmt ", FormatBody(6, 1, 8000, 8)) + data), false, "not PCM"},
        {"three channels", Riff(Chunk("fmt ", FormatBody(1, 3, 8000, 8)) + data), false, "channels"},
        {"12 bits", Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 12, 2)) + data), false, "bits"},
        {"rate 0", Riff(Chunk("fmt ", FormatBody(1, 1, 0, 8)) + data), false, "rate"},
        {"a wrong block size", Riff(Chunk("fmt ", FormatBody(1, 2, 8000, 16, 3)) + data), false, "block"},
        {"data running past the end", Riff(fmt + cut_data), false, "data chunk runs past"},
        {"format running past the end", Riff("fmt " + Le32(40) + FormatBody(1, 2, 8000, 16)), false,
         "format chunk runs past"},
    };
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        display::Wave wave;
        std::string error;
        bool ok = Read(c.file, &wave, &error);
        // EXPECT, not ASSERT, so that one failing row does not hide the rows after it.
        EXPECT_EQ(ok, c.ok) << error;
        if (ok) {
            EXPECT_EQ(wave.rate, 22050);
            EXPECT_EQ(wave.channels, 2);
            EXPECT_EQ(wave.bits, 16);
            // Equality also shows that no padding, trailing chunk or header bytes slip into the
            // samples.
            EXPECT_EQ(wave.data, kSamples);
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(WaveFile, APartialLastFrameIsDropped) {
    // 11 bytes of data at 4 bytes a frame are 2 whole frames and 3 bytes over, so 8 bytes remain.
    // The size field says 11, and Chunk adds a padding byte after them.
    const std::string file = Riff(Chunk("fmt ", FormatBody(1, 2, 8000, 16)) + Chunk("data", kSamples + "\x01\x02\x03"));
    display::Wave wave;
    std::string error;
    ASSERT_TRUE(Read(file, &wave, &error)) << error;
    EXPECT_EQ(wave.data, kSamples);
}

struct RealFile {
    const char* name;
    int rate, channels, bits;
    double seconds;  // as sox was asked to make it
};

// Made with: sox -n -r 22050 -c 2 -b 16 tone16s.wav synth 0.02 sine 440
//            sox -n -r 11025 -c 1 -b 8 -e unsigned-integer tone8m.wav synth 0.03 sine 660 (odd-sized data)
TEST(WaveFile, FilesMadeBySox) {
    const RealFile files[] = {{"tone16s.wav", 22050, 2, 16, 0.02}, {"tone8m.wav", 11025, 1, 8, 0.03}};
    for (const RealFile& f : files) {
        SCOPED_TRACE(f.name);
        std::vector<uint8_t> bytes = ReadDataFile(f.name);
        ASSERT_FALSE(bytes.empty());
        display::Wave wave;
        std::string error;
        ASSERT_TRUE(media::ReadWave(bytes.data(), bytes.size(), &wave, &error)) << error;
        EXPECT_EQ(wave.rate, f.rate);
        EXPECT_EQ(wave.channels, f.channels);
        EXPECT_EQ(wave.bits, f.bits);
        // Frames are rounded to the nearest: 0.02 * 22050 is 441 frames of 4 bytes, 1764 in all,
        // while 0.03 * 11025 is 330.75, so 331 frames of one byte.
        EXPECT_EQ(wave.data.size(), size_t(std::lround(f.seconds * f.rate)) * size_t(f.channels * f.bits / 8));
        // WaveImageSize gets no length and has to find it from the headers, so it is called only
        // after ReadWave has accepted the bytes.
        EXPECT_EQ(media::WaveImageSize(bytes.data()), bytes.size());
    }
}

TEST(WaveFile, AFileCutShortAnywhereIsRefused) {
    // The data chunk is the file's last, so every cut damages it.
    std::vector<uint8_t> whole = ReadDataFile("tone16s.wav");
    ASSERT_FALSE(whole.empty());
    // Starts with an empty file and stops one byte short of the whole one, which would be
    // accepted.
    for (size_t size = 0; size < whole.size(); ++size) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(size));
        display::Wave wave;
        // The null error pointer is part of the test: a caller that does not want the reason may
        // leave it out, even when the file is refused.
        EXPECT_FALSE(media::ReadWave(cut.data(), cut.size(), &wave, nullptr)) << "cut at " << size;
    }
}

TEST(WaveFile, ALawFileMadeBySoxIsRefusedAsNotPcm) {
    // sox -n -r 8000 -c 1 -b 8 -e a-law alaw.wav synth 0.01 sine 300
    std::vector<uint8_t> bytes = ReadDataFile("alaw.wav");
    ASSERT_FALSE(bytes.empty());
    display::Wave wave;
    std::string error;
    EXPECT_FALSE(media::ReadWave(bytes.data(), bytes.size(), &wave, &error));
    // 8-bit mono is a layout the reader takes as PCM, so the refusal has to come from the format
    // tag, and the reason must say so.
    EXPECT_NE(error.find("not PCM"), std::string::npos) << error;
}

}  // namespace
