// Shared by the control tests: a program whose one window is a dialog made from the test's own
// template, driven through the harness. The dialog procedure logs what the controls tell it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/harness.h"
#include "user/user_internal.h"
#include "win16.h"

namespace ctltest {

struct Note {
    int id;
    UINT code;
};
struct ScrollNote {
    UINT message;  // WM_VSCROLL or WM_HSCROLL
    int code;
    int pos;
    HWND control;
};

inline constexpr char kCaption[] = "Controls";
inline std::vector<Note> g_notes;
inline std::vector<ScrollNote> g_scrolls;
inline std::vector<DLGITEMDEF> g_items;
inline DWORD g_dialog_style = 0;
// The dialog moves a scroll bar control as its codes ask (a line 1, a page 3), as a program would.
inline bool g_follow_scrolls = false;
inline std::function<void(HWND)> g_init;
// The dialog's own answer to any other message: true with *result set when it answers.
inline std::function<bool(UINT, WPARAM, LPARAM, BOOL*)> g_answer;
// The dialog's answer to WM_CTLCOLOR (hdc, control, kind); 0 leaves it to the default.
inline std::function<HBRUSH(HDC, HWND, int)> g_ctlcolor;
inline std::vector<IMAGERESDEF> g_icons;  // icon resources of the program
inline DLGTEMPLATEDEF g_template;
inline DIALOGRESDEF g_dialog_res;
inline RESOURCETABLE g_resources;

inline BOOL TestDialogProc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam) {
    BOOL answer = FALSE;
    if (g_answer && g_answer(message, wparam, lparam, &answer)) return answer;
    switch (message) {
    case WM_INITDIALOG:
        if (g_init) g_init(dlg);
        return TRUE;
    case WM_COMMAND:
        g_notes.push_back({int(wparam), UINT(HIWORD(lparam))});
        if (wparam == IDOK || wparam == IDCANCEL) EndDialog(dlg, wparam);
        return TRUE;
    case WM_CTLCOLOR: return g_ctlcolor ? BOOL(g_ctlcolor(HDC(wparam), HWND(LOWORD(lparam)), HIWORD(lparam))) : FALSE;
    case WM_VSCROLL:
    case WM_HSCROLL:
        g_scrolls.push_back({message, int(wparam), int(int16_t(LOWORD(lparam))), HWND(HIWORD(lparam))});
        if (g_follow_scrolls && HIWORD(lparam)) {
            HWND bar = HWND(HIWORD(lparam));
            int pos = GetScrollPos(bar, SB_CTL);
            int step = wparam == SB_LINEUP     ? -1
                       : wparam == SB_LINEDOWN ? 1
                       : wparam == SB_PAGEUP   ? -3
                       : wparam == SB_PAGEDOWN ? 3
                                               : 0;
            if (wparam == SB_THUMBPOSITION) pos = int16_t(LOWORD(lparam)) - step;
            SetScrollPos(bar, SB_CTL, pos + step, TRUE);
        }
        return TRUE;
    default: return FALSE;
    }
}

inline int TestWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return DialogBox(instance, "CTLTEST", 0, TestDialogProc);
}

class ControlsTest : public ::testing::Test {
protected:
    void Start(const std::vector<DLGITEMDEF>& items, std::function<void(HWND)> init = {}) {
        g_items = items;
        g_init = std::move(init);
        g_template = DLGTEMPLATEDEF{WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE | g_dialog_style,
                                    10,
                                    10,
                                    220,
                                    160,
                                    kCaption,
                                    "MS Sans Serif",
                                    8,
                                    g_items.data(),
                                    int(g_items.size()),
                                    nullptr,
                                    nullptr};
        g_dialog_res = DIALOGRESDEF{"CTLTEST", &g_template};
        g_resources = RESOURCETABLE{};
        g_resources.dialogs = &g_dialog_res;
        g_resources.dialogcount = 1;
        g_resources.icons = g_icons.empty() ? nullptr : g_icons.data();
        g_resources.iconcount = int(g_icons.size());
        automation::Options options;
        options.settings = settings_;
        session_ = std::make_unique<automation::Session>(TestWinMain, &g_resources, options);
        dialog_ = session_->Window(kCaption);
        g_notes.clear();
        g_scrolls.clear();
    }

    std::vector<std::string> settings_;  // more [platform] lines for the next Start ("codepage=932")

    void TearDown() override {
        session_.reset();
        g_notes.clear();
        g_scrolls.clear();
        g_items.clear();
        g_icons.clear();
        g_init = nullptr;
        g_ctlcolor = nullptr;
        g_answer = nullptr;
        g_dialog_style = 0;
        g_follow_scrolls = false;
    }

    automation::Session& S() { return *session_; }
    // The left button pressed or released at a screen point without the other half of a click, so
    // that time can pass while it is held.
    void Button(bool down, int x, int y) {
        S().MoveMouse(x, y);
        display::Event e;
        e.kind = down ? display::EventKind::MouseDown : display::EventKind::MouseUp;
        e.x = x;
        e.y = y;
        e.button = display::MouseButton::Left;
        e.buttons = down ? 1 : 0;
        S().Give(e);
    }
    // Lets the program run after the test changed something of it directly (it repaints what that
    // uncovered or invalidated), until it waits again.
    void LetItPaint() { S().Nudge(); }
    // A turn of the mouse wheel at a screen point (+1 away from the user).
    void Wheel(int x, int y, int steps) {
        S().MoveMouse(x, y);
        display::Event e;
        e.kind = display::EventKind::MouseWheel;
        e.x = x;
        e.y = y;
        e.wheel = steps;
        S().Give(e);
    }
    HWND Dialog() const { return dialog_; }
    HWND Item(int id) { return session_->Control(dialog_, id); }

    // The notification codes a control sent, in order (optionally only these codes).
    static std::vector<UINT> CodesFrom(int id, const std::vector<UINT>& only = {}) {
        std::vector<UINT> codes;
        for (const Note& n : g_notes) {
            if (n.id != id) continue;
            bool keep = only.empty();
            for (UINT c : only) keep = keep || c == n.code;
            if (keep) codes.push_back(n.code);
        }
        return codes;
    }
    static int CountFrom(int id, UINT code) { return int(CodesFrom(id, {code}).size()); }

    static std::string TextOf(HWND hwnd) {
        char buffer[512] = "";
        GetWindowText(hwnd, buffer, sizeof buffer);
        return buffer;
    }
    static std::pair<int, int> SelOf(HWND edit) {
        LRESULT sel = SendMessage(edit, EM_GETSEL, 0, 0);
        return {LOWORD(sel), HIWORD(sel)};
    }
    // Width in pixels of text in a control's font.
    static int TextWidth(HWND hwnd, const std::string& text) {
        HDC hdc = GetDC(hwnd);
        HGDIOBJ old = SelectObject(hdc, HFONT(SendMessage(hwnd, WM_GETFONT, 0, 0)));
        int w = LOWORD(GetTextExtent(hdc, text.c_str(), int(text.size())));
        SelectObject(hdc, old);
        ReleaseDC(hwnd, hdc);
        return w;
    }
    static RECT ClientOf(HWND hwnd) {
        RECT r;
        GetClientRect(hwnd, &r);
        return r;
    }
    // Pixels of a client rectangle that are darker than mid-grey.
    int DarkPixels(HWND hwnd, int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                uint32_t p = S().ClientPixel(hwnd, x, y);
                if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 100) ++n;
            }
        return n;
    }
    int PixelsOf(HWND hwnd, uint32_t color, const RECT& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += S().ClientPixel(hwnd, x, y) == color;
        return n;
    }

private:
    std::unique_ptr<automation::Session> session_;
    HWND dialog_ = 0;
};

inline uint32_t Rgb(COLORREF c) {
    return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

}  // namespace ctltest
