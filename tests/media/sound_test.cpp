// sndPlaySound and MessageBeep through the headless driver: finding the file, the flags, the default
// sound, and what reaches the driver.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "automation/harness.h"
#include "display/driver.h"
#include "kernel/debug_output.h"
#include "win16.h"
#include "prefix_test.h"

namespace {

// Reads a whole test file as bytes. A file that cannot be opened gives an empty string and no
// error.
std::string DataFile(const std::string& name) {
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/media/data/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh prefix with the headless driver in use, so tests can ask which waves were played and how
// often it beeped or was stopped.
class Sound : public PrefixTest {
protected:
    void SetUp() override {
        PrefixTest::SetUp();
        automation::headless::Reset();
        // Set after Reset, the same order that the table test repeats for each of its cases.
        automation::headless::SetWaveDevices(1);
        display::Use(display::HeadlessDriver());
    }
    void TearDown() override {
        // Takes the driver out of use before the base class clears up the prefix.
        display::Use(nullptr);
        PrefixTest::TearDown();
    }
    void Put(const std::string& hostdir, const std::string& name, const std::string& bytes) {
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file before a test plays it.
        std::ofstream(hostdir + "/" + name, std::ios::binary) << bytes;
    }
    std::string WindowsHostDir() {
        char dos[128] = "", host[512] = "";
        GetWindowsDirectory(dos, sizeof dos);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(DosPathToHost(dos, host, sizeof host)) << dos;
        return host;
    }
};

// One call of sndPlaySound and what must come of it. The result and the beeps are separate because
// a fallback can make a noise while the call still returns FALSE.
struct PlayCase {
    const char* what;
    const char* name;
    UINT flags;
    BOOL result;
    int rate_played;  // 0: nothing played
    int beeps;
};

TEST_F(Sound, PlaysWhatItFindsAndFallsBackAsTheFlagsSay) {
    Put(work_, "TONE.WAV", DataFile("tone16s.wav"));
    Put(work_, "ALAW.WAV", DataFile("alaw.wav"));
    // Cut to 60 bytes, the file ends before the sound data that its header announces.
    Put(work_, "BROKEN.WAV", DataFile("tone8m.wav").substr(0, 60));
    // Stored only in the Windows directory, so playing it by bare name shows that the search goes
    // beyond the current directory.
    Put(WindowsHostDir(), "CHORD.WAV", DataFile("tone8m.wav"));
    // The entry holds a file name, a comma and a description. Only the part before the comma names
    // the file.
    WriteProfileString("sounds", "SystemAsterisk", "chord.wav,Asterisk");

    const PlayCase cases[] = {
        {"a file in the current directory, waiting", "tone.wav", SND_SYNC, TRUE, 22050, 0},
        {"the same, returning at once", "TONE.WAV", SND_ASYNC | SND_NODEFAULT, TRUE, 22050, 0},
        {"a bare name found in the Windows directory", "chord.wav", SND_SYNC, TRUE, 11025, 0},
        {"an entry of the [sounds] section", "SystemAsterisk", SND_ASYNC, TRUE, 11025, 0},
        {"a missing file, no default", "nothere.wav", SND_SYNC | SND_NODEFAULT, FALSE, 0, 0},
        {"a missing file with the default: a beep", "nothere.wav", SND_SYNC, FALSE, 0, 1},
        {"a damaged file, no default", "broken.wav", SND_ASYNC | SND_NODEFAULT, FALSE, 0, 0},
        {"a file that is not PCM, no default", "alaw.wav", SND_SYNC | SND_NODEFAULT, FALSE, 0, 0},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what earlier cases played and beeped, so the counts below belong to this case
        // alone.
        automation::headless::Reset();
        automation::headless::SetWaveDevices(1);
        EXPECT_EQ(sndPlaySound(c.name, c.flags), c.result);
        std::vector<display::Wave> played = automation::headless::Played();
        if (c.rate_played) {
            ASSERT_EQ(played.size(), 1u);
            // The rate tells which file was played: 22050 is TONE.WAV and 11025 is CHORD.WAV.
            EXPECT_EQ(played[0].rate, c.rate_played);
        } else {
            EXPECT_TRUE(played.empty());
        }
        EXPECT_EQ(automation::headless::Beeps(), c.beeps);
    }
}

TEST_F(Sound, EveryRefusedWaveTellsWhyOnTheDebugOutput) {
    Put(work_, "ALAW.WAV", DataFile("alaw.wav"));
    Put(work_, "BROKEN.WAV", DataFile("tone8m.wav").substr(0, 60));
    Put(work_, "EMPTY.WAV", "");
    Put(work_, "TEXT.WAV", "not a sound at all");
    Put(WindowsHostDir(), "BAD.WAV", "RIFF");
    Put(work_, "HUGE.WAV", "");
    // One byte over the limit: 64 * 1024 * 1024 + 1 = 67108865.
    std::filesystem::resize_file(work_ + "/HUGE.WAV", 64 * 1024 * 1024 + 1);  // sparse: takes no room
    // The default sound is itself unusable, four bytes long, so falling back to it gives a refusal
    // of its own. That line names SystemDefault and not the missing file that was asked for.
    WriteProfileString("sounds", "SystemDefault", "bad.wav");
    // With SND_MEMORY the name is the wave image itself, so the text "not a wave image" is read as
    // its bytes.
    const struct {
        const char* name;
        UINT flags;
        const char* line;  // null: nothing said
    } cases[] = {
        {"alaw.wav", SND_SYNC | SND_NODEFAULT, "wave refused: alaw.wav: not PCM (format 6)"},
        {"broken.wav", SND_SYNC | SND_NODEFAULT, "wave refused: broken.wav: the data chunk"},
        {"empty.wav", SND_SYNC | SND_NODEFAULT, "wave refused: empty.wav: an empty file"},
        {"huge.wav", SND_SYNC | SND_NODEFAULT, "wave refused: huge.wav: too large (67108865 bytes, at most 67108864)"},
        {"text.wav", SND_SYNC | SND_NODEFAULT, "wave refused: text.wav: not a RIFF/WAVE file"},
        {"not a wave image", SND_MEMORY | SND_SYNC | SND_NODEFAULT, "wave refused: a wave in memory: not a RIFF image"},
        {"nothere.wav", SND_SYNC, "wave refused: SystemDefault: too short for a wave file"},
        {"nothere.wav", SND_SYNC | SND_NODEFAULT, nullptr},  // no file: nothing was refused
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops lines from earlier cases and from the setup, so that exactly one line can be
        // expected below.
        kernel::ClearDebugLines();
        EXPECT_FALSE(sndPlaySound(c.name, c.flags));
        std::vector<std::string> lines = kernel::DebugLines();
        if (!c.line) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        // rfind from position 0 matches only at the start, so the line may go on after the
        // expected text, as it can after "the data chunk".
        EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
    }
}

TEST_F(Sound, TheDefaultSoundIsTheSystemDefaultEntry) {
    Put(work_, "DING.WAV", DataFile("tone8m.wav"));
    WriteProfileString("sounds", "SystemDefault", "ding.wav");
    // The result is FALSE although the default sound plays: it tells whether the requested sound
    // was found.
    EXPECT_FALSE(sndPlaySound("missing.wav", SND_SYNC));
    std::vector<display::Wave> played = automation::headless::Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].rate, 11025);
    // The beep is the last resort, used when there is no default sound to play.
    EXPECT_EQ(automation::headless::Beeps(), 0);
}

TEST_F(Sound, PlaysAWaveImageInMemory) {
    std::string image = DataFile("tone16s.wav");
    // A missing test file would read as empty, and the text added below would then hide that.
    ASSERT_FALSE(image.empty());
    // Bytes after the image are not part of it.
    image += "trailing bytes that belong to something else";
    EXPECT_TRUE(sndPlaySound(image.data(), SND_MEMORY | SND_ASYNC));
    std::vector<display::Wave> played = automation::headless::Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].channels, 2);
    // 441 frames of two 16-bit channels, 4 bytes each, make 1764 bytes. The length comes from the
    // image's own header, so the added text is not counted.
    EXPECT_EQ(played[0].data.size(), 441u * 4u);
}

TEST_F(Sound, NoStopLeavesAPlayingSoundAloneAndLoopPlaysUntilStopped) {
    Put(work_, "TONE.WAV", DataFile("tone16s.wav"));  // 20 ms
    ASSERT_TRUE(sndPlaySound("tone.wav", SND_ASYNC));
    // The headless clock has not moved, so the first sound is still playing. The call is refused
    // and nothing is added to the list.
    EXPECT_FALSE(sndPlaySound("tone.wav", SND_ASYNC | SND_NOSTOP));
    EXPECT_EQ(automation::headless::Played().size(), 1u);
    // Moves the clock by the length of the sound, after which the same call succeeds.
    automation::headless::AdvanceTime(20);
    EXPECT_TRUE(sndPlaySound("tone.wav", SND_ASYNC | SND_NOSTOP));
    EXPECT_EQ(automation::headless::Played().size(), 2u);

    // Without SND_NOSTOP the new sound starts although the previous one is still playing.
    ASSERT_TRUE(sndPlaySound("tone.wav", SND_ASYNC | SND_LOOP));
    EXPECT_TRUE(automation::headless::Played().back().loop);
    // 5000 ms is 250 times the length of the sound, so only a loop can still be playing.
    automation::headless::AdvanceTime(5000);
    EXPECT_FALSE(sndPlaySound("tone.wav", SND_ASYNC | SND_NOSTOP));
    // A null name ends the loop, which lets the SND_NOSTOP call after it succeed.
    EXPECT_TRUE(sndPlaySound(nullptr, 0));
    EXPECT_TRUE(sndPlaySound("tone.wav", SND_SYNC | SND_NOSTOP));

    // A loop asked of a sound played to its end would never end: it plays once.
    ASSERT_TRUE(sndPlaySound("tone.wav", SND_SYNC | SND_LOOP));
    EXPECT_FALSE(automation::headless::Played().back().loop);
}

TEST_F(Sound, NoDeviceMeansNothingPlays) {
    Put(work_, "TONE.WAV", DataFile("tone16s.wav"));
    // Replaces the one device that SetUp provides.
    automation::headless::SetWaveDevices(0);
    EXPECT_EQ(waveOutGetNumDevs(), 0u);
    EXPECT_FALSE(sndPlaySound("tone.wav", SND_SYNC | SND_NODEFAULT));
    EXPECT_TRUE(automation::headless::Played().empty());
}

TEST_F(Sound, ANullNameStopsAndMessageBeepBeeps) {
    EXPECT_TRUE(sndPlaySound(nullptr, 0));
    // The stop reaches the driver even though nothing was playing.
    EXPECT_EQ(automation::headless::Stops(), 1);
    MessageBeep(0);
    MessageBeep(MB_ICONHAND);
    // No sound is set up for either value, so each call ends in one beep.
    EXPECT_EQ(automation::headless::Beeps(), 2);
}

}  // namespace
