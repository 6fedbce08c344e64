// Choosing the display driver: the environment variable, the setting, and the display's presence.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "display/driver.h"
#include "prefix_test.h"

namespace {

// Runs display::Select against combinations of WIN16_DRIVER, the driver line in platform.ini and
// DISPLAY, then checks which driver comes back or what reason is given. The fixture records three
// environment variables before the test and puts them back afterwards, because changes to the
// environment last as long as the process. Each table row rewrites the settings file and the
// variables before selecting, so no row inherits another's inputs.
class DriverChoice : public PrefixTest {
protected:
    void SetUp() override {
        PrefixTest::SetUp();
        Save("DISPLAY", &display_);
        Save("WAYLAND_DISPLAY", &wayland_);
        Save("WIN16_DRIVER", &driver_);
    }
    void TearDown() override {
        Restore("DISPLAY", display_);
        Restore("WAYLAND_DISPLAY", wayland_);
        Restore("WIN16_DRIVER", driver_);
        display::Use(nullptr);
        PrefixTest::TearDown();
    }
    // The flag tells an unset variable from one set to an empty string. The text is copied because
    // a later setenv may invalidate getenv's pointer.
    static void Save(const char* name, std::pair<bool, std::string>* saved) {
        const char* value = std::getenv(name);
        *saved = {value != nullptr, value ? value : ""};
    }
    static void Restore(const char* name, const std::pair<bool, std::string>& saved) {
        if (saved.first) {
            setenv(name, saved.second.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    static void Set(const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }

    std::pair<bool, std::string> display_, wayland_, driver_;
};

struct ChoiceCase {
    const char* what;
    const char* env;      // WIN16_DRIVER, null: unset
    const char* setting;  // "driver" in the platform settings, null: none
    const char* display;  // DISPLAY, null: unset
    const char* chosen;   // the driver's name, null: none
    const char* error;    // part of the reason when none
};

TEST_F(DriverChoice, ByTheEnvironmentTheSettingOrTheDisplay) {
    const ChoiceCase cases[] = {
        {"the environment asks for headless", "headless", "sdl", nullptr, "headless", ""},
        {"the environment in any case", "HeadLess", nullptr, ":0", "headless", ""},
        {"the setting asks for headless", nullptr, "headless", ":0", "headless", ""},
        {"the environment over the setting", "sdl", "headless", ":0", "sdl", ""},
        {"a display and no request: sdl", nullptr, nullptr, ":0", "sdl", ""},
        {"no display and no request", nullptr, nullptr, nullptr, nullptr, "no display"},
        {"an unknown driver", "teletype", nullptr, ":0", nullptr, "unknown display driver \"teletype\""},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Opening truncates the file, so the previous row's driver line is gone; the enclosing
            // block closes the stream, flushing the text before Select runs.
            std::ofstream settings(prefix_ + "/platform.ini");
            settings << "[platform]\n";
            if (c.setting) settings << "driver=" << c.setting << "\n";
        }
        ResetPlatformState();
        Set("WIN16_DRIVER", c.env);
        Set("DISPLAY", c.display);
        // Cleared for every row, so a Wayland session on the host cannot affect the "no display"
        // case.
        unsetenv("WAYLAND_DISPLAY");
        std::string error;
        display::DisplayDriver* driver = display::Select(&error);
        if (c.chosen) {
            // A fatal check, since the next line dereferences driver; a failure here also skips
            // the remaining rows.
            ASSERT_NE(driver, nullptr) << error;
            EXPECT_STREQ(driver->name, c.chosen);
            EXPECT_EQ(display::Current(), driver);
        } else {
            EXPECT_EQ(driver, nullptr);
            // Matches a fragment of the reason. An empty fragment would match anything, but both
            // rows without a driver supply text.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

}  // namespace
