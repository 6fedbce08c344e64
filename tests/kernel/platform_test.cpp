// Settings, time, chance and the program.
#include <algorithm>
#include <ctime>
#include <set>
#include <string>

#include "kernel/settings.h"
#include "kernel/time_source.h"
#include "prefix_test.h"

// Checks the platform's services through the calls a program makes: settings with their fallbacks,
// the folders used without a prefix, ticks and calendar time, seeded random numbers, the program's
// own name, and starting others. Tests write the settings or environment first and then ask, since
// the answers come from there. WinExecTest writes small shell scripts into the prefix, starts them
// and polls for the files they leave, because a started program runs on its own.
class PlatformTest : public PrefixTest {};

TEST_F(PlatformTest, SettingsComeFromThePrefix) {
    EXPECT_STREQ(PlatformPrefix(), prefix_.c_str());
    char buffer[32];
    EXPECT_EQ(GetPlatformSetting("driver", "sdl", buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "sdl");
    EXPECT_EQ(GetPlatformSettingInt("scale", 1), 1);
    Settings("[platform]\ndriver = headless\nScale=2\nbad=x\n");
    // Keys match without regard to case: DRIVER finds driver here, and scale finds Scale below.
    // The result is the length copied, 8 for headless.
    EXPECT_EQ(GetPlatformSetting("DRIVER", "sdl", buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "headless");
    // Five bytes hold four characters and the terminating null, so the result is 4, the length
    // after cutting.
    EXPECT_EQ(GetPlatformSetting("driver", "sdl", buffer, 5), 4);
    EXPECT_STREQ(buffer, "head");
    EXPECT_EQ(GetPlatformSettingInt("scale", 1), 2);
    EXPECT_EQ(GetPlatformSettingInt("bad", 7), 7);
}

// A speed feature is switched by 0 or 1 in [debug]; unset, empty or anything else leaves its default.
TEST_F(PlatformTest, SpeedFeaturesAreSwitchedByZeroOrOne) {
    Settings("[debug]\noff=0\non=1\nempty=\nother=yes\n");
    struct Case {
        const char* name;
        // What each name must give when the caller's default is on, then when it is off; the two
        // differ only where the setting decides nothing.
        bool by_default_on, by_default_off;
    };
    const Case cases[] = {{"off", false, false},
                          {"on", true, true},
                          {"empty", true, false},
                          {"other", true, false},
                          {"unset", true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(kernel::SpeedFeatureOn(c.name), c.by_default_on) << c.name;
        EXPECT_EQ(kernel::SpeedFeatureOn(c.name, false), c.by_default_off) << c.name;
    }
}

TEST_F(PlatformTest, IgnoredNumbersAreReportedOnce) {
    Settings("[platform]\nwidth=-5\nheight=abc\nscale=12px\nantialias= 0 \nbig=99999999999\n");
    struct Case {
        const char* key;
        int expected;
        bool reported;
    };
    // The expected value is also passed as the fallback, so a rejected setting gives it back: -5
    // lies below the range, and 12px is refused whole rather than read as 12. Spaces around a
    // number are accepted, so antialias stays silent.
    const Case cases[] = {{"width", 1024, true},   {"height", 768, true}, {"scale", 1, true},
                          {"antialias", 0, false}, {"big", 5, true},      {"unset", 3, false}};
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        // The second call must give the same value but add no line, so two calls leave one newline
        // in the captured text.
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_EQ(kernel::PlatformSettingInRange(c.key, c.expected, 0, 8192), c.expected) << c.key;
        }
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.reported ? 1 : 0) << c.key << ": " << said;
        if (c.reported) {
            EXPECT_NE(said.find(std::string(c.key) + "="), std::string::npos) << said;
        }
    }
}

TEST_F(PlatformTest, WithoutAPrefixTheXdgFoldersAreUsed) {
    unsetenv("WIN16_PREFIX");
    setenv("XDG_CONFIG_HOME", Host("config").c_str(), 1);
    setenv("XDG_DATA_HOME", Host("data").c_str(), 1);
    // The reset comes after the environment is changed, so that the prefix is worked out again
    // from the new variables.
    ResetPlatformState();
    EXPECT_EQ(std::string(PlatformPrefix()), Host("config/win16"));
    char windows[64];
    GetWindowsDirectory(windows, sizeof windows);
    EXPECT_TRUE(HostExists("data/win16/drive_c/WINDOWS/SYSTEM"));
    EXPECT_TRUE(HostExists("data/win16/drive_c/WINDOWS/WIN.INI"));
    // The environment belongs to the whole process, so tests run later would see these folders
    // too.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
}

namespace {
// FakeTicks takes no arguments, so the test hands it the time through this variable.
uint32_t fake_now = 0;
uint32_t FakeTicks() { return fake_now; }
}  // namespace

TEST_F(PlatformTest, TickCountFollowsItsSource) {
    kernel::SetTickSource(FakeTicks);
    for (uint32_t t : {0u, 1234u, 0xFFFFFFFFu}) {
        fake_now = t;
        EXPECT_EQ(GetTickCount(), t);
        EXPECT_EQ(GetCurrentTime(), t);
    }
    kernel::SetTickSource(nullptr);  // back to the host clock, which never runs backwards
    DWORD first = GetTickCount();
    EXPECT_GE(GetTickCount(), first);
    time_t before = time(nullptr);
    // Read between two host readings, so a second that ticks over meanwhile does not fail the
    // test.
    LONG now = GetCalendarTime();  // the C library's calendar clock
    time_t after = time(nullptr);
    EXPECT_GE(now, LONG(before));
    EXPECT_LE(now, LONG(after));
}

TEST_F(PlatformTest, RandomSequenceRepeatsForASeed) {
    SeedRandom(7);
    std::vector<int> first;
    std::set<int> distinct;
    for (int i = 0; i < 100; ++i) {
        int r = Random();
        EXPECT_GE(r, 0);
        EXPECT_LE(r, RAND_LIMIT);
        first.push_back(r);
        distinct.insert(r);
    }
    // Up to nine repeats among the 100 draws are allowed, as a random sequence may repeat a value.
    EXPECT_GT(distinct.size(), 90u);
    SeedRandom(7);
    for (int expected : first) EXPECT_EQ(Random(), expected);
}

TEST_F(PlatformTest, TheProgramAndItsInstance) {
    HINSTANCE instance = GetInstance();
    EXPECT_NE(instance, 0);
    EXPECT_EQ(GetInstance(), instance);
    char name[512];
    int n = GetModuleFileName(instance, name, sizeof name);
    ASSERT_GT(n, 0);
    EXPECT_EQ(n, int(strlen(name)));
    char host[1024];
    ASSERT_TRUE(DosPathToHost(name, host, sizeof host));
    char exe[1024];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(length, 0);
    // readlink writes no terminating null, so the string is built from the length it returned.
    EXPECT_EQ(std::string(host), std::string(exe, size_t(length)));
    char small[4];
    memset(small, '#', sizeof small);
    // The call is told of 3 bytes out of 4, so the last '#' shows any write past the end. A name
    // that does not fit gives 0, not a cut name.
    EXPECT_EQ(GetModuleFileName(instance, small, 3), 0);
    EXPECT_EQ(small[3], '#');
    EXPECT_EQ(GetModuleFileName(HINSTANCE(instance + 1), name, sizeof name), 0);
}

TEST_F(PlatformTest, FatalAppExitEndsTheProgramWithItsMessage) {
    // The call runs in a child process, so its exit does not end the test run; the message is
    // looked for in the child's stderr.
    EXPECT_EXIT(FatalAppExit(0, "Cannot go on"), ::testing::ExitedWithCode(1), "Cannot go on");
}

class WinExecTest : public PrefixTest {
protected:
    // Waits for a file the started program writes; the program runs on its own, so this polls.
    std::string WaitForFile(const std::string& relative) {
        // 2000 waits of 10 ms give the program about 20 seconds.
        for (int i = 0; i < 2000; ++i) {
            std::string text = ReadHost(relative);
            // The shell creates the file before echo fills it, so only the closing newline tells
            // that the text is complete.
            if (!text.empty() && text.back() == '\n') return text;
            usleep(10000);
        }
        return "<never written>";
    }
    void MakeScript(const char* dos_name, const std::string& body) {
        HFILE hf = _lcreat(dos_name, 0);  // a program name: it gets the execute bit
        ASSERT_NE(hf, HFILE_ERROR);
        std::string text = "#!/bin/sh\n" + body + "\n";
        _lwrite(hf, text.data(), UINT(text.size()));
        // Must be closed before it is started: Linux refuses to execute a file still open for
        // writing.
        _lclose(hf);
    }
};

TEST_F(WinExecTest, StartsAHostProgramInTheCurrentDirectory) {
    MakeScript("RUN.BAT", "echo \"$1 $2\" > started.txt");
    MakeHostDir("drive_c/WORK/Sub");
    ASSERT_EQ(SetCurrentDir("SUB"), 0);
    // Results below 32 are WinExec's errors. The words after the program name arrive as $1 and $2,
    // and the script's relative path shows which directory it ran in.
    EXPECT_GE(WinExec("C:\\WORK\\run.bat hello there", 1), 32u);
    EXPECT_EQ(WaitForFile("drive_c/WORK/Sub/started.txt"), "hello there\n");
}

TEST_F(WinExecTest, BareNamesAreSearchedForAndGetExeAdded) {
    MakeScript("C:\\WINDOWS\\TOOL.EXE", "echo tool > tool.txt");
    EXPECT_GE(WinExec("tool", 1), 32u);
    // The script lies in WINDOWS but its output lands in WORK: the program runs in the caller's
    // current directory, not its own.
    EXPECT_EQ(WaitForFile("drive_c/WORK/tool.txt"), "tool\n");
}

TEST_F(WinExecTest, ProgramsThatCannotStart) {
    WriteHost("drive_c/WORK/plain.exe", "not a program");  // no execute bit
    struct Case {
        const char* command;
        UINT result;
    };
    // A missing file gives 2, a missing folder 3, and a file that is there but cannot be executed
    // 11; a blank command counts as a missing file.
    const Case cases[] = {
        {"nosuchprogram.exe", 2}, {"C:\\NODIR\\X.EXE", 3}, {"plain.exe", 11}, {"", 2}, {"   ", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(WinExec(c.command, 1), c.result) << c.command;
    EXPECT_EQ(WinExec(nullptr, 1), 2u);
}
