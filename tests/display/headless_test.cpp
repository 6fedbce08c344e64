// The headless driver without a harness session: queued input, the virtual clock, recorded sound,
// the clipboard.
#include <gtest/gtest.h>

#include "automation/harness.h"
#include "display/driver.h"
#include "display/headless/headless.h"

namespace {

// The driver and the state behind automation::headless are shared by the whole process. Reset
// therefore comes before open in each test, so that no queued event, clock reading or recorded
// sound is carried over from the test before.
class HeadlessDriver : public ::testing::Test {
protected:
    void SetUp() override {
        display::headless::Reset();
        driver_ = display::HeadlessDriver();
        std::string error;
        ASSERT_TRUE(driver_->open(640, 480, &error)) << error;
    }
    void TearDown() override { driver_->close(); }

    // Borrowed from HeadlessDriver(); the fixture opens and closes it but does not delete it.
    display::DisplayDriver* driver_ = nullptr;
};

TEST_F(HeadlessDriver, GivesQueuedEventsInOrderThenTimesOutAtOnce) {
    display::Event key;
    key.kind = display::EventKind::KeyDown;
    key.vk = 'Q';
    display::Event move;
    move.kind = display::EventKind::MouseMove;
    move.x = 12;
    move.y = 34;
    automation::headless::PushEvent(key);
    automation::headless::PushEvent(move);

    display::Event got;
    // An event that is already queued is given at once, whatever the timeout. With the queue
    // empty, the last call below returns false.
    ASSERT_TRUE(driver_->wait_event(&got, 1000));
    EXPECT_EQ(got.kind, display::EventKind::KeyDown);
    EXPECT_EQ(got.vk, 'Q');
    ASSERT_TRUE(driver_->wait_event(&got, 0));
    EXPECT_EQ(got.kind, display::EventKind::MouseMove);
    EXPECT_EQ(got.x, 12);
    EXPECT_EQ(got.y, 34);
    EXPECT_FALSE(driver_->wait_event(&got, 0));
}

TEST_F(HeadlessDriver, ClockMovesOnlyWhenTheTestAdvancesIt) {
    EXPECT_EQ(driver_->ticks(), 0u);
    display::Event got;
    EXPECT_FALSE(driver_->wait_event(&got, 0));
    EXPECT_EQ(driver_->ticks(), 0u);
    automation::headless::AdvanceTime(1500);
    // Only AdvanceTime moves the clock, so the value is exact and does not depend on how fast the
    // test runs.
    EXPECT_EQ(driver_->ticks(), 1500u);
}

TEST_F(HeadlessDriver, AWaitNoInputCanEndStopsTheProcessWithAMessage) {
    // The threadsafe style runs the test binary anew for the child process instead of going on
    // from a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            display::Event got;
            driver_->wait_event(&got, -1);
        },
        "no test gives it any");
}

TEST_F(HeadlessDriver, RecordsWavesOnlyWhenThereIsADevice) {
    display::Wave wave;
    wave.rate = 8000;
    wave.channels = 1;
    wave.bits = 8;
    wave.data = "\x80\x90\xA0";
    EXPECT_EQ(driver_->wave_devices(), 0);
    // Without a device even a synchronous play fails at once, and the refused wave is not
    // recorded.
    EXPECT_FALSE(driver_->play_wave(wave, true));
    EXPECT_TRUE(automation::headless::Played().empty());

    automation::headless::SetWaveDevices(2);
    EXPECT_EQ(driver_->wave_devices(), 2);
    EXPECT_TRUE(driver_->play_wave(wave, false));
    const std::vector<display::Wave>& played = automation::headless::Played();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].rate, 8000);
    EXPECT_EQ(played[0].data, wave.data);
}

TEST_F(HeadlessDriver, ASoundPlaysOnTheVirtualClock) {
    automation::headless::SetWaveDevices(1);
    display::Wave tenth;  // 100 ms
    tenth.rate = 8000;
    tenth.channels = 1;
    tenth.bits = 8;
    // At 8000 one-byte samples a second, 800 bytes last 100 ms.
    tenth.data.assign(800, '\x80');
    EXPECT_FALSE(driver_->wave_playing());

    ASSERT_TRUE(driver_->play_wave(tenth, true));
    EXPECT_FALSE(driver_->wave_playing());  // played to its end before play returned

    ASSERT_TRUE(driver_->play_wave(tenth, false));
    EXPECT_TRUE(driver_->wave_playing());
    // One millisecond short of the end the sound still plays; the next one ends it, so the end
    // itself no longer counts as playing.
    automation::headless::AdvanceTime(99);
    EXPECT_TRUE(driver_->wave_playing());
    automation::headless::AdvanceTime(1);
    EXPECT_FALSE(driver_->wave_playing());

    tenth.loop = true;
    ASSERT_TRUE(driver_->play_wave(tenth, false));
    // This is a hundred times the length of the wave, so only the loop flag can keep it playing
    // until stop_wave.
    automation::headless::AdvanceTime(10000);
    EXPECT_TRUE(driver_->wave_playing());
    driver_->stop_wave();
    EXPECT_FALSE(driver_->wave_playing());
}

TEST_F(HeadlessDriver, CountsBeepsAndKeepsTheClipboardAndCursor) {
    driver_->beep(0);
    driver_->beep(0x30);
    EXPECT_EQ(automation::headless::Beeps(), 2);

    std::string text;
    // An untouched clipboard reports failure rather than an empty text.
    EXPECT_FALSE(driver_->get_clipboard(&text));
    EXPECT_TRUE(driver_->set_clipboard("uno\ndos"));
    ASSERT_TRUE(driver_->get_clipboard(&text));
    EXPECT_EQ(text, "uno\ndos");

    driver_->set_cursor(display::CursorShape::IBeam);
    EXPECT_EQ(automation::headless::LastCursorShape(), display::CursorShape::IBeam);
}

TEST_F(HeadlessDriver, RefusesAScreenItCannotHave) {
    std::string error;
    // A width of zero is refused even though SetUp has already opened the driver at a valid size,
    // and the caller gets a reason.
    EXPECT_FALSE(driver_->open(0, 480, &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
