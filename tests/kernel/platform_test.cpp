// Settings, time, chance and the program.
#include <set>
#include <string>

#include "kernel/time_source.h"
#include "prefix_fixture.h"

class PlatformTest : public PrefixTest {};

TEST_F(PlatformTest, SettingsComeFromThePrefix) {
    EXPECT_STREQ(PlatformPrefix(), prefix_.c_str());
    char buffer[32];
    EXPECT_EQ(GetPlatformSetting("driver", "sdl", buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "sdl");
    EXPECT_EQ(GetPlatformSettingInt("scale", 1), 1);
    Settings("[platform]\ndriver = headless\nScale=2\nbad=x\n");
    EXPECT_EQ(GetPlatformSetting("DRIVER", "sdl", buffer, sizeof buffer), 8);
    EXPECT_STREQ(buffer, "headless");
    EXPECT_EQ(GetPlatformSetting("driver", "sdl", buffer, 5), 4);
    EXPECT_STREQ(buffer, "head");
    EXPECT_EQ(GetPlatformSettingInt("scale", 1), 2);
    EXPECT_EQ(GetPlatformSettingInt("bad", 7), 7);
}

TEST_F(PlatformTest, WithoutAPrefixTheXdgFoldersAreUsed) {
    unsetenv("WIN16_PREFIX");
    setenv("XDG_CONFIG_HOME", Host("config").c_str(), 1);
    setenv("XDG_DATA_HOME", Host("data").c_str(), 1);
    ResetPlatformState();
    EXPECT_EQ(std::string(PlatformPrefix()), Host("config/win16"));
    char windows[64];
    GetWindowsDirectory(windows, sizeof windows);
    EXPECT_TRUE(HostExists("data/win16/drive_c/WINDOWS/SYSTEM"));
    EXPECT_TRUE(HostExists("data/win16/drive_c/WINDOWS/WIN.INI"));
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
}

namespace {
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
    LONG now = GetCalendarTime();
    EXPECT_GT(now, 1500000000);  // a date after 2017: the clock is the calendar's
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
    EXPECT_EQ(std::string(host), std::string(exe, size_t(length)));
    char small[4];
    memset(small, '#', sizeof small);
    EXPECT_EQ(GetModuleFileName(instance, small, 3), 0);
    EXPECT_EQ(small[3], '#');
    EXPECT_EQ(GetModuleFileName(HINSTANCE(instance + 1), name, sizeof name), 0);
}

TEST_F(PlatformTest, FatalAppExitEndsTheProgramWithItsMessage) {
    EXPECT_EXIT(FatalAppExit(0, "Cannot go on"), ::testing::ExitedWithCode(1), "Cannot go on");
}
