/*
 * Supplies two small windowed programs for tests to run, and the fixture that resets what the
 * first one records. WinMain registers two window classes, creates the main window with its menu
 * and pumps messages until WM_QUIT, while MainProc turns what it is told into globals that a test
 * reads back. g_timer_ms is read during WM_CREATE, so it must be set before the program starts,
 * whereas g_refuse_close is consulted at each WM_CLOSE. FormWinMain hands FormProc to
 * RunOneWindow; that program builds an edit, a list, a combo box and a check box and writes none
 * of the globals.
 */
#include "window_program.h"
// A small program for the harness's own tests: a main window "Harness" with a child, a menu, an
// optional timer, and a log of what its window procedure was told.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/harness.h"
#include "win16.h"
#include "window_program.h"

namespace harnesstest {

constexpr char kTitle[] = "Harness";
constexpr int kChildId = 42;
constexpr UINT kPostedMessage = WM_USER + 1;
constexpr int kPosts = 3;
constexpr COLORREF kClientColor = RGB(10, 200, 30);
enum : UINT { kOpen = 101, kExit = 102, kAbout = 201 };

// The program's record and its settings, set before the Session starts it. The test reads them only
// while the program waits, which the harness guarantees.
inline std::vector<std::string> g_log;
inline std::string g_typed;      // WM_CHAR characters
inline std::string g_sys_typed;  // WM_SYSCHAR characters
inline int g_posted_seen = 0;
inline std::vector<DWORD> g_timer_ticks;
// Zero means no timer; any other value is the period in milliseconds. A change after WM_CREATE has
// no effect on the running program.
inline UINT g_timer_ms = 0;
inline bool g_refuse_close = false;
// MainProc passes this to PostQuitMessage, and it comes back as the wParam of WM_QUIT and so as
// WinMain's result.
inline int g_exit_code = 7;
inline bool g_winmain_returned = false;

// Each test starts the program afresh: the record empty, the settings at their defaults.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        g_typed.clear();
        g_sys_typed.clear();
        g_posted_seen = 0;
        g_timer_ticks.clear();
        g_timer_ms = 0;
        g_refuse_close = false;
        g_winmain_returned = false;
    }
};

// The casts keep the sign: a position left of the client area arrives as, say, 0xFFFB in the low
// word and must read -5, not 65531.
inline std::string Point(LPARAM lparam) {
    return std::to_string(int16_t(LOWORD(lparam))) + "," + std::to_string(int16_t(HIWORD(lparam)));
}

inline LRESULT MainProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE:
        // Posted, not sent, so they wait in the queue until WinMain's loop fetches them; a count
        // of kPosts shows that the loop has got through them.
        for (int i = 0; i < kPosts; ++i) PostMessage(hwnd, kPostedMessage, WPARAM(i), 0);
        if (g_timer_ms) SetTimer(hwnd, 1, g_timer_ms, nullptr);
        CreateWindow("harnesschild", "Kid", WS_CHILD | WS_VISIBLE, 300, 10, 60, 30, hwnd, HMENU(kChildId),
                     GetInstance(), nullptr);
        return 0;
    case kPostedMessage: ++g_posted_seen; return 0;
    case WM_TIMER: g_timer_ticks.push_back(GetTickCount()); return 0;
    case WM_CHAR: g_typed += char(wparam); return 0;
    // Breaks where WM_CHAR returns, so that DefWindowProc still gets the character for its Alt key
    // handling.
    case WM_SYSCHAR: g_sys_typed += char(wparam); break;
    case WM_KEYDOWN:
        if (wparam == VK_F2) MessageBeep(MB_ICONEXCLAMATION);
        // Sends WM_DESTROY, and so re-enters MainProc, before it returns. No WM_CLOSE is involved,
        // so the log gets no "close".
        if (wparam == VK_F3) DestroyWindow(hwnd);
        // MessageBox runs a message loop of its own, so the entry is written only once the box has
        // been answered; Yes gives "answer 6".
        if (wparam == VK_F5)
            g_log.push_back("answer " + std::to_string(MessageBox(hwnd, "Sure?", "Question", MB_YESNO)));
        return 0;
    case WM_MOUSEMOVE: g_log.push_back("move " + Point(lparam)); return 0;
    case WM_LBUTTONDOWN: g_log.push_back("down " + Point(lparam)); return 0;
    case WM_LBUTTONUP: g_log.push_back("up " + Point(lparam)); return 0;
    case WM_LBUTTONDBLCLK: g_log.push_back("double " + Point(lparam)); return 0;
    case WM_COMMAND: g_log.push_back("command " + std::to_string(wparam)); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming and
        // the program would never run out of messages.
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(kClientColor);
        FillRect(hdc, &client, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE:
        g_log.push_back("close");
        // Returning keeps the message from DefWindowProc, which would destroy the window. The
        // attempt is logged either way.
        if (g_refuse_close) return 0;
        break;
    case WM_DESTROY: PostQuitMessage(g_exit_code); return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// In the texts "&" marks the access key, "&&" shows one ampersand and a tab sets off the shortcut.
// The bar owns its popups, and the window that is given the bar destroys it along with itself.
inline HMENU MakeMenu() {
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, kOpen, "&Open...\tCtrl+O");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, kExit, "E&xit");
    HMENU help = CreatePopupMenu();
    AppendMenu(help, MF_STRING, kAbout, "&About Harness && Co...");
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_POPUP, UINT(file), "&File");
    AppendMenu(bar, MF_POPUP, UINT(help), "&Help");
    return bar;
}

inline int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    WNDCLASS wc{};
    // Without this style the second press of a double click would arrive as another
    // WM_LBUTTONDOWN.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = "harness";
    RegisterClass(&wc);
    // The record is used again for the child's class, which goes straight to DefWindowProc and so
    // logs nothing.
    wc.style = 0;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "harnesschild";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("harness", kTitle, WS_OVERLAPPEDWINDOW, 50, 40, 400, 300, 0, MakeMenu(), instance,
                             nullptr);
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        // Makes WM_CHAR and WM_SYSCHAR out of key messages; without it both typed strings would
        // stay empty.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    g_winmain_returned = true;
    return int(msg.wParam);
}

// A second program: a window "Form" with the standard controls the harness reads.
constexpr char kFormTitle[] = "Form";
enum : int { kEditId = 60, kListId = 61, kComboId = 62, kCheckId = 63 };
inline const char* const kListEntries[] = {"uno", "dos", "tres"};
inline const char* const kComboEntries[] = {"rojo", "verde"};

inline LRESULT FormProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CREATE) {
        HINSTANCE inst = GetInstance();
        CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 200, 24, hwnd,
                     HMENU(kEditId), inst, nullptr);
        // Neither this list nor the combo box below has a sort style, so the entries keep the
        // order of their arrays; sorted, "dos" would come before "uno".
        HWND list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, 10, 50, 200, 100, hwnd,
                                 HMENU(kListId), inst, nullptr);
        for (const char* entry : kListEntries) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        HWND combo = CreateWindow("COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 230, 10, 150, 120, hwnd,
                                  HMENU(kComboId), inst, nullptr);
        for (const char* entry : kComboEntries) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        SendMessage(combo, CB_SETCURSEL, 1, 0);
        CreateWindow("BUTTON", "&Sound", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 230, 60, 120, 24, hwnd,
                     HMENU(kCheckId), inst, nullptr);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

inline int FormWinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    return RunOneWindow(instance, FormProc, "form", kFormTitle, 100, 80, 420, 220, show);
}

}  // namespace harnesstest
