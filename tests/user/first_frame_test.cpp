// The first frame at start: what the windows paint is shown before the host's events are read, so
// a user does not wait for the display server's first answers to see the program; a window that
// never stops asking to be painted still lets them be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prefix_test.h"
#include "user/user_internal.h"
#include "win16.h"

namespace {

std::vector<std::string> calls;  // what the driver was asked, in order

bool Open(int, int, std::string*) { return true; }
void Close() {}
void Present(const gdi::Surface&, const RECT*) { calls.push_back("present"); }
bool WaitEvent(display::Event*, int) {
    calls.push_back("read events");
    return false;
}
uint32_t Ticks() { return 0; }

display::DisplayDriver MakeDriver() {
    display::DisplayDriver driver{};
    driver.name = "recording";
    driver.open = Open;
    driver.close = Close;
    driver.present = Present;
    driver.wait_event = WaitEvent;
    driver.ticks = Ticks;
    return driver;
}

bool paints_forever = false;

LRESULT PaintProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_PAINT) return DefWindowProc(hwnd, message, wparam, lparam);
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    if (paints_forever) InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

class FirstFrame : public PrefixTest {
protected:
    void SetUp() override {
        PrefixTest::SetUp();
        calls.clear();
        std::string error;
        ASSERT_TRUE(user::Startup(&driver_, &error)) << error;
        WNDCLASS wc{};
        wc.lpfnWndProc = PaintProc;
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpszClassName = "FirstFramePaints";
        RegisterClass(&wc);
        CreateWindow("FirstFramePaints", "first", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150, 0, 0, 0, nullptr);
    }
    void TearDown() override {
        user::Shutdown();
        paints_forever = false;
        PrefixTest::TearDown();
    }
    // The program's loop, as far as it goes without waiting.
    static void PumpMessages(int times) {
        MSG msg;
        for (int i = 0; i < times; ++i) {
            if (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        }
    }
    static size_t FirstOf(const std::string& call) {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i] == call) return i;
        return calls.size();
    }
    display::DisplayDriver driver_ = MakeDriver();
};

TEST_F(FirstFrame, IsShownBeforeTheHostsEventsAreRead) {
    PumpMessages(10);
    ASSERT_LT(FirstOf("present"), calls.size()) << "nothing shown";
    ASSERT_LT(FirstOf("read events"), calls.size()) << "the host's events never read";
    EXPECT_LT(FirstOf("present"), FirstOf("read events"));
}

TEST_F(FirstFrame, AWindowThatNeverStopsPaintingDoesNotHoldTheHostsEventsBack) {
    paints_forever = true;
    PumpMessages(200);
    EXPECT_LT(FirstOf("read events"), calls.size());
}

}  // namespace
