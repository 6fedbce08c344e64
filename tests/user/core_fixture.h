// Shared by the window-core tests: a fresh prefix and platform per test on the headless driver, a window
// class that logs what its procedure is told and paints its client in a colour of its own, and input
// pushed through the driver as a user would give it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <string>
#include <vector>

#include "automation/harness.h"
#include "gdi/surface.h"
#include "user/user_internal.h"
#include "win16.h"
#include "win16/scoped_prefix.h"

namespace coretest {

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

inline std::vector<Logged> g_log;
inline std::map<HWND, COLORREF> g_fill;    // the colour each window paints its client with
inline std::map<HWND, RECT> g_last_paint;  // rcPaint of each window's last WM_PAINT
inline LRESULT g_create_result = 0;        // what WM_CREATE returns
inline std::function<LRESULT(HWND, UINT, WPARAM, LPARAM, bool*)> g_hook;  // a test's own handling

constexpr char kLogClass[] = "CoreLog";
constexpr char kDblClass[] = "CoreLogDbl";
constexpr char kIconClass[] = "CoreLogIcon";

inline LRESULT LogProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    g_log.push_back({hwnd, message, wparam, lparam});
    if (g_hook) {
        bool handled = false;
        LRESULT r = g_hook(hwnd, message, wparam, lparam, &handled);
        if (handled) return r;
    }
    switch (message) {
    case WM_CREATE: return g_create_result;
    case WM_PAINT: {
        if (IsIconic(hwnd)) break;
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        g_last_paint[hwnd] = ps.rcPaint;
        auto it = g_fill.find(hwnd);
        if (it != g_fill.end()) {
            RECT client;
            GetClientRect(hwnd, &client);
            HBRUSH brush = CreateSolidBrush(it->second);
            FillRect(hdc, &client, brush);
            DeleteObject(brush);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// Messages of one window from the log, in order, keeping only those in `wanted` (all when empty).
inline std::vector<UINT> MessagesOf(HWND hwnd, const std::vector<UINT>& wanted = {}) {
    std::vector<UINT> out;
    for (const Logged& l : g_log) {
        if (l.hwnd != hwnd) continue;
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), l.message) == wanted.end()) continue;
        out.push_back(l.message);
    }
    return out;
}

inline int CountOf(HWND hwnd, UINT message) {
    return int(std::count_if(g_log.begin(), g_log.end(),
                             [&](const Logged& l) { return l.hwnd == hwnd && l.message == message; }));
}

inline const Logged* LastOf(HWND hwnd, UINT message) {
    for (auto it = g_log.rbegin(); it != g_log.rend(); ++it) {
        if (it->hwnd == hwnd && it->message == message) return &*it;
    }
    return nullptr;
}

inline void RegisterLogClasses(HINSTANCE inst) {
    WNDCLASS wc{};
    wc.lpfnWndProc = LogProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = COLOR_WINDOW + 1;
    wc.cbWndExtra = 8;
    wc.lpszClassName = kLogClass;
    RegisterClass(&wc);
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = kDblClass;
    RegisterClass(&wc);
    wc.style = 0;
    wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.lpszClassName = kIconClass;
    RegisterClass(&wc);
}

inline void ResetLog() {
    g_log.clear();
    g_fill.clear();
    g_last_paint.clear();
    g_create_result = 0;
    g_hook = nullptr;
}

// A fresh prefix; the platform started on the headless driver in the test's own thread (no turn-taking:
// the tests pump with PeekMessage and never wait for input that is not queued).
class CoreTest : public ::testing::Test {
protected:
    // A test may write WIN.INI or settings here, before the platform starts.
    virtual void BeforeStartup() {}

    void SetUp() override {
        prefix_.emplace("core");
        ASSERT_TRUE(prefix_->Made());
        automation::headless::Reset();
        ResetLog();
        BeforeStartup();
        std::string error;
        ASSERT_TRUE(user::Startup(display::HeadlessDriver(), &error)) << error;
        started_ = true;
        RegisterLogClasses(GetInstance());
    }

    void TearDown() override {
        if (started_) user::Shutdown();
        ResetLog();
        prefix_.reset();
    }

    // Handles everything that can be handled without waiting.
    void Pump() {
        MSG msg;
        for (int i = 0; i < 100000 && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    HWND Make(LPCSTR cls, DWORD style, int x, int y, int w, int h, HWND parent = 0, COLORREF fill = RGB(255, 0, 0),
              UINT id = 0) {
        HWND hwnd = CreateWindow(cls, "Window", style, x, y, w, h, parent, HMENU(id), GetInstance(), nullptr);
        if (hwnd) g_fill[hwnd] = fill;
        return hwnd;
    }

    static void Push(display::EventKind kind, int x, int y, display::MouseButton button = display::MouseButton::Left,
                     unsigned buttons = 0, unsigned mods = 0) {
        display::Event e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = button;
        e.buttons = buttons;
        e.mods = mods;
        automation::headless::PushEvent(e);
    }
    static void Click(int x, int y) {
        Push(display::EventKind::MouseMove, x, y, display::MouseButton::None, 0);
        Push(display::EventKind::MouseDown, x, y, display::MouseButton::Left, 1);
        Push(display::EventKind::MouseUp, x, y, display::MouseButton::Left, 0);
    }
    static void Key(display::EventKind kind, int vk, unsigned char ch, unsigned mods) {
        display::Event e;
        e.kind = kind;
        e.vk = vk;
        e.ch = ch;
        e.mods = mods;
        automation::headless::PushEvent(e);
    }
    static void Press(int vk, unsigned char ch, unsigned mods = 0) {
        Key(display::EventKind::KeyDown, vk, ch, mods);
        Key(display::EventKind::KeyUp, vk, 0, mods);
    }
    static uint32_t Pixel(int x, int y) { return gdi::Screen().At(x, y); }
    static uint32_t PixelOf(COLORREF c) { return gdi::PixelFromColorRef(c); }

    std::optional<ScopedPrefix> prefix_;
    bool started_ = false;
};

}  // namespace coretest
