// The harness's Session: finding windows and reading what they show.
#include <gtest/gtest.h>

#include <sstream>

#include "automation/session_impl.h"
#include "gdi/surface.h"
#include "kernel/debug_output.h"
#include "user/user_internal.h"

namespace automation {

namespace {

// Finds the program's windows and reads their text, state, list items and pixels from the test's
// side, by asking USER and the screen surface directly. This takes no turn, so the answers show
// the program as its last turn left it. Text passes through ToUtf8 on its way to the test, and the
// captions a test looks for are compared in that form. TryWindow fails quietly with 0, while
// Window and Control also fail the test and add the window list from Describe. None of the lookups
// wait; a test that expects a window later has to let time pass first.
std::string WindowText(HWND hwnd) {
    int length = GetWindowTextLength(hwnd);
    if (length <= 0) return "";
    std::vector<char> buffer(size_t(length) + 1, 0);
    GetWindowText(hwnd, buffer.data(), length + 1);
    return ToUtf8(buffer.data());
}

std::string ClassOf(HWND hwnd) {
    char name[64] = "";
    GetClassName(hwnd, name, sizeof name);
    return name;
}

// Writes one line per window, parents before children, indented two spaces per level. Only
// children show an id, since a top-level window has no control id.
void DescribeWindow(std::ostringstream& out, HWND hwnd, int depth) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // std::hex sticks to the stream, so it is turned off at once or the ids and coordinates after
    // it would come out in hex.
    out << std::string(size_t(depth) * 2, ' ') << "0x" << std::hex << hwnd << std::dec;
    if (depth > 0) out << " id " << GetDlgCtrlID(hwnd);
    out << " class \"" << ClassOf(hwnd) << "\" text \"" << WindowText(hwnd) << "\" (" << r.left << "," << r.top << ")-("
        << r.right << "," << r.bottom << ")" << (IsWindowVisible(hwnd) ? " visible" : " hidden")
        << (IsWindowEnabled(hwnd) ? " enabled" : " disabled") << "\n";
    for (HWND child : user::ChildWindows(hwnd)) DescribeWindow(out, child, depth + 1);
}

// Class names compare without regard to case. Items and Selection treat anything that is not a
// combo box as a list box.
bool IsComboBox(HWND hwnd) { return lstrcmpi(ClassOf(hwnd).c_str(), "COMBOBOX") == 0; }

}  // namespace

std::string ToUtf8(const std::string& ansi) {
    // A Windows-1252 character takes at most three bytes in UTF-8, as the euro sign does, and one
    // more byte holds the null.
    std::vector<char> utf8(ansi.size() * 3 + 1, 0);
    // Text that does not convert is returned as it came, so a failure message still shows
    // something.
    if (!AnsiToUtf8(ansi.c_str(), utf8.data(), utf8.size())) return ansi;
    return utf8.data();
}

bool ToAnsi(const std::string& utf8, std::string* ansi) {
    // The code page uses one byte per character and UTF-8 at least one, so the result never needs
    // more room than the input. On failure *ansi is left untouched.
    std::vector<char> buffer(utf8.size() + 1, 0);
    if (!Utf8ToAnsi(utf8.c_str(), buffer.data(), buffer.size())) return false;
    *ansi = buffer.data();
    return true;
}

// Needs the full caption and a visible window; of several with the same caption, the first in the
// top-level list is returned.
HWND Session::TryWindow(const std::string& caption) {
    if (impl_->broken) return 0;
    for (HWND hwnd : user::TopLevelWindows()) {
        if (IsWindowVisible(hwnd) && WindowText(hwnd) == caption) return hwnd;
    }
    return 0;
}

HWND Session::Window(const std::string& caption) {
    HWND hwnd = TryWindow(caption);
    if (!hwnd)
        ADD_FAILURE() << "no visible window is captioned \"" << caption << "\"; the screen holds:\n" << Describe();
    return hwnd;
}

HWND Session::ActiveWindow() const { return impl_->broken ? 0 : GetActiveWindow(); }

HWND Session::Focus() const { return impl_->broken ? 0 : GetFocus(); }

HWND Session::Control(HWND dialog, int id) {
    HWND hwnd = dialog && !impl_->broken ? GetDlgItem(dialog, id) : 0;
    if (!hwnd) {
        ADD_FAILURE() << "window 0x" << std::hex << dialog << std::dec << " has no control with id " << id
                      << "; the screen holds:\n"
                      << Describe();
    }
    return hwnd;
}

std::string Session::Describe() const {
    std::ostringstream out;
    // Comes before any window call, since a broken session has no platform of its own to read.
    if (impl_->broken) return "(the session did not start)\n";
    if (!Running()) out << "(the program has ended)\n";
    for (HWND hwnd : user::TopLevelWindows()) DescribeWindow(out, hwnd, 0);
    return out.str();
}

std::string Session::Text(HWND hwnd) const { return WindowText(hwnd); }

bool Session::Enabled(HWND hwnd) const { return IsWindowEnabled(hwnd) != 0; }

bool Session::Visible(HWND hwnd) const { return IsWindowVisible(hwnd) != 0; }

UINT Session::Checked(HWND button) const { return UINT(SendMessage(button, BM_GETCHECK, 0, 0)); }

std::vector<std::string> Session::Items(HWND list) const {
    bool combo = IsComboBox(list);
    std::vector<std::string> items;
    // An error count is negative, so a window that is no list gives an empty result.
    LRESULT count = SendMessage(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // The length is asked for first so that the buffer fits the item and its null; an error
        // ends the list with the items read so far.
        LRESULT length = SendMessage(list, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, WPARAM(i), 0);
        if (length < 0) break;
        std::vector<char> buffer(size_t(length) + 1, 0);
        SendMessage(list, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(buffer.data()));
        items.push_back(ToUtf8(buffer.data()));
    }
    return items;
}

// Gives the zero-based index, or -1 when nothing is selected.
int Session::Selection(HWND list) const {
    return int(SendMessage(list, IsComboBox(list) ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

// A window without a menu fails the test; an id the menu lacks also yields UINT(-1), but without a
// failure.
UINT Session::MenuState(HWND window, UINT id) const {
    HMENU menu = GetMenu(window);
    if (!menu) {
        ADD_FAILURE() << "window 0x" << std::hex << window << std::dec << " has no menu";
        return UINT(-1);
    }
    return GetMenuState(menu, id, MF_BYCOMMAND);
}

RECT Session::ScreenRect(HWND hwnd) const {
    RECT r = {0, 0, 0, 0};
    GetWindowRect(hwnd, &r);
    return r;
}

// The client rectangle starts at 0,0, so adding the origin's screen place moves it: a 200 by 100
// area at 30,50 becomes (30,50)-(230,150).
RECT Session::ClientScreenRect(HWND hwnd) const {
    RECT r = {0, 0, 0, 0};
    GetClientRect(hwnd, &r);
    POINT origin = {0, 0};
    ClientToScreen(hwnd, &origin);
    return RECT{int16_t(r.left + origin.x), int16_t(r.top + origin.y), int16_t(r.right + origin.x),
                int16_t(r.bottom + origin.y)};
}

bool Session::Screenshot(const std::string& hostpath) const {
    return gdi::SavePng(gdi::Screen(), hostpath.c_str(), nullptr);
}

// Valid points run from 0 to width - 1 and height - 1. The 0 returned off the screen can also be a
// real pixel's value, so the failure is what tells them apart.
uint32_t Session::Pixel(int x, int y) const {
    const gdi::Surface& screen = gdi::Screen();
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) {
        ADD_FAILURE() << "pixel (" << x << "," << y << ") lies off the " << screen.width << "x" << screen.height
                      << " screen";
        return 0;
    }
    return screen.At(x, y);
}

// Reads the screen, not the window, so a window lying over the point gives its own colour.
uint32_t Session::ClientPixel(HWND hwnd, int x, int y) const {
    POINT pt = {int16_t(x), int16_t(y)};
    ClientToScreen(hwnd, &pt);
    return Pixel(pt.x, pt.y);
}

// The reference is to the session's own copy, which the next call replaces; copy it to compare two
// moments.
const std::vector<display::Wave>& Session::Played() const {
    impl_->played = display::headless::Played();
    return impl_->played;
}

int Session::Beeps() const { return display::headless::Beeps(); }
RECT Session::TextInputPlace() const { return display::headless::TextInputPlace(); }

std::vector<std::string> Session::DebugOutput() const { return kernel::DebugLines(); }

}  // namespace automation
