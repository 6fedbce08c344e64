// The help viewer's frame: the menu, the button bar under it, the topic view filling the rest, and
// going from topic to topic (Contents, Back, the History list, the Search dialog, jumps).
#include "shell/help/help_viewer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "shell/help/help_test_hooks.h"
#include "shell/help/viewer_state.h"
#include "user/user_internal.h"

namespace help {
namespace {

// Runs the one help window: its frame, buttons, clipboard copy and movement between topics.
// ShowViewer opens the frame through OpenWindow or reuses the open one, then calls GoToTopic, the
// path that Command's choices take too. The Viewer state is attached to the frame window and found
// again through viewer_frame, so it must be looked up anew after anything that may close the
// window. Topic numbers in the back list and the history are indexes into the file now shown and
// mean nothing in another.
const char kFrameClass[] = "HelpViewer";
constexpr int kBarGap = 4;  // around and between the buttons of the bar
constexpr size_t kHistoryLength = 40;

struct ButtonDef {
    int id;
    const char* text;
    // In lower case, because FrameProc lowers the typed character before comparing; it must be the
    // letter after the & in text.
    char mnemonic;
};
// The order is that of Viewer::buttons and of the bar from left to right. GoToTopic reaches Back
// as number 2, so moving an entry means changing that index too.
const ButtonDef kButtons[4] = {{IDC_HELP_CONTENTS, "&Contents", 'c'},
                               {IDC_HELP_SEARCH, "&Search", 's'},
                               {IDC_HELP_BACK, "&Back", 'b'},
                               {IDC_HELP_HISTORY, "His&tory", 't'}};

// Zero when no viewer is open. OpenWindow sets it once the state is attached, and WM_NCDESTROY
// clears it.
HWND viewer_frame = 0;  // the open viewer's frame, which owns the viewer's state

// The button bar's buttons: as high as the system font needs, as wide as the widest caption.
SIZE ButtonSize(HWND frame) {
    HDC hdc = GetDC(frame);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    int width = 0;
    for (const ButtonDef& b : kButtons) {
        std::string shown = b.text;
        // The & only marks the underlined letter and is not drawn, so it must not add to the
        // measured width.
        shown.erase(std::remove(shown.begin(), shown.end(), '&'), shown.end());
        SIZE size{};
        GetTextExtentPoint(hdc, shown.c_str(), int(shown.size()), &size);
        width = std::max<int>(width, size.cx);
    }
    SelectObject(hdc, old);
    ReleaseDC(frame, hdc);
    // Room for the button's border around the caption: a widest caption of 60 and a font height of
    // 16 give a button of 84 by 26.
    return SIZE{int16_t(width + 24), int16_t(tm.tmHeight + 10)};
}

// A gap above and below the buttons and one pixel for the line under them: with buttons 26 high,
// 26 + 8 + 1 = 35.
int BarHeight(HWND frame) { return ButtonSize(frame).cy + 2 * kBarGap + 1; }

HMENU MakeMenu() {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, IDM_HELP_EXIT, "E&xit");
    HMENU edit = CreatePopupMenu();
    AppendMenu(edit, MF_STRING, IDM_HELP_COPY, "&Copy");
    HMENU help_menu = CreatePopupMenu();
    AppendMenu(help_menu, MF_STRING, IDM_HELP_ABOUT, "&About Help...");
    AppendMenu(bar, MF_POPUP, UINT(file), "&File");
    AppendMenu(bar, MF_POPUP, UINT(edit), "&Edit");
    AppendMenu(bar, MF_POPUP, UINT(help_menu), "&Help");
    return bar;
}

// Needs all the child windows. With buttons 84 wide they start at x = 4, 92, 180 and 268. The
// view's height is held at 0 when the frame is lower than the bar.
void LayOutFrame(Viewer* v) {
    RECT client;
    GetClientRect(v->frame, &client);
    SIZE button = ButtonSize(v->frame);
    for (int i = 0; i < 4; ++i)
        MoveWindow(v->buttons[i], kBarGap + i * (button.cx + kBarGap), kBarGap, button.cx, button.cy, TRUE);
    int bar = BarHeight(v->frame);
    MoveWindow(v->view, 0, bar, client.right, std::max(0, client.bottom - bar), TRUE);
}

void PaintBar(HWND frame) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(frame, &ps);
    RECT client;
    GetClientRect(frame, &client);
    // One less than the bar's height, which leaves the last row for the dividing line; the view
    // starts just below that.
    RECT bar{0, 0, client.right, int16_t(BarHeight(frame) - 1)};
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(hdc, &bar, face);
    DeleteObject(face);
    RECT line{0, bar.bottom, client.right, int16_t(bar.bottom + 1)};
    HBRUSH frame_brush = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FillRect(hdc, &line, frame_brush);
    DeleteObject(frame_brush);
    EndPaint(frame, &ps);
}

void CopyTopic(Viewer* v) {
    std::string text = v->file.Text(v->topic);
    // The clipboard needs a movable global block, and CF_TEXT ends at a zero byte, hence the extra
    // one.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(text.size() + 1));
    if (!block) return;
    char* p = static_cast<char*>(GlobalLock(block));
    if (!p) {
        GlobalFree(block);
        return;
    }
    memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    if (!OpenClipboard(v->frame)) {
        // Until SetClipboardData takes the block it is still ours to free; after that the
        // clipboard owns it and it must not be freed here.
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

void Command(Viewer* v, int id) {
    int topic = -1;
    const std::string path = v->path;  // a program may give the viewer another file while a dialog is open
    // Compares the pointer first, so that v is not read when its window was closed during the
    // dialog. The path matters as well: a topic number chosen from one file must not be used in
    // another.
    auto still = [&] { return TheViewer() == v && v->path == path; };
    switch (id) {
    case IDC_HELP_CONTENTS: GoToTopic(v->file.contents, true); break;
    case IDC_HELP_SEARCH:
        topic = SearchDialog(v->frame, v->file);
        if (still() && topic >= 0) GoToTopic(topic, true);
        break;
    case IDC_HELP_BACK:
        if (!v->back.empty()) {
            // Taken off the list before going there, and not remembered again, so that repeated
            // Back walks further back and the button is disabled once the list is empty.
            int previous = v->back.back();
            v->back.pop_back();
            GoToTopic(previous, false);
        }
        break;
    case IDC_HELP_HISTORY:
        topic = HistoryDialog(v->frame, v->file, v->history);
        if (still() && topic >= 0) GoToTopic(topic, true);
        break;
    // Destroying the frame ends v, so this returns without touching it again.
    case IDM_HELP_EXIT: DestroyWindow(v->frame); return;
    case IDM_HELP_COPY: CopyTopic(v); break;
    case IDM_HELP_ABOUT:
        MessageBox(v->frame, "Help viewer of the Win16 platform.\nIt shows help files of its plain-text format.",
                   "About Help", MB_OK | MB_ICONASTERISK);
        break;
    default: return;
    }
    // Gives the keyboard back to the topic after a button press or dialog, provided the viewer is
    // still the same one.
    if (TheViewer() == v) SetFocus(v->view);
}

LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    Viewer* v = user::StateOf<Viewer>(hwnd);
    switch (message) {
    case WM_SIZE:
        // Messages arrive while the frame is still being created, before the state or the view
        // exists; OpenWindow lays the frame out itself once both do.
        if (v && v->view) LayOutFrame(v);
        return 0;
    case WM_PAINT: PaintBar(hwnd); return 0;
    case WM_SETFOCUS:
        if (v && v->view) SetFocus(v->view);
        return 0;
    case WM_COMMAND:
        if (v) Command(v, int(wparam));
        return 0;
    case WM_SYSCHAR:
        // Alt and a button's underlined letter presses the button.
        if (v) {
            char c = char(tolower(int(BYTE(wparam))));
            for (int i = 0; i < 4; ++i) {
                if (kButtons[i].mnemonic == c) {
                    // A disabled button, such as Back with nothing to go back to, still uses up
                    // the key, so it does not go on to the menu.
                    if (IsWindowEnabled(v->buttons[i])) Command(v, kButtons[i].id);
                    return 0;
                }
            }
        }
        return DefWindowProc(hwnd, message, wparam, lparam);
    case WM_NCDESTROY:
        if (hwnd == viewer_frame) viewer_frame = 0;
        return DefWindowProc(hwnd, message, wparam, lparam);
    default: return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

// Called at each opening. Once the class exists a further registration fails, and the first one
// goes on serving.
void RegisterFrameClass() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FrameProc;
    wc.hIcon = LoadIcon(0, IDI_APPLICATION);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFrameClass;
    RegisterClass(&wc);
}

// Opens the frame and gives it the viewer's state; the viewer shown, or null when it cannot be opened.
Viewer* OpenWindow(std::unique_ptr<Viewer> state) {
    RegisterFrameClass();
    RegisterTopicViewClass();
    // Right of the middle of the screen, as the help window of Windows 3.1 first opened.
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    // On a 640 by 480 screen this gives 352 by 360, placed at x = 640 - 352 - 16 = 272.
    int w = std::max(320, sw * 11 / 20), h = std::max(240, sh * 3 / 4);
    HWND frame = CreateWindow(kFrameClass, state->file.title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              std::max(0, sw - w - 16), 16, w, h, 0, MakeMenu(), 0, nullptr);
    if (!frame) return nullptr;
    // Must come before the state is moved into the window; from then on it is reached only through
    // v.
    state->frame = frame;
    user::AttachWindowState(frame, std::move(state));
    Viewer* v = user::StateOf<Viewer>(frame);
    if (!v) return nullptr;
    viewer_frame = frame;
    user::SetOwnTask(v->frame);  // as Windows' help was a program of its own
    for (int i = 0; i < 4; ++i) {
        v->buttons[i] = CreateWindow("BUTTON", kButtons[i].text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 10, 10,
                                     v->frame, HMENU(uint16_t(kButtons[i].id)), 0, nullptr);
    }
    // The scroll bar comes when a topic is longer than the view (setting its range shows it): the
    // index and most topics fit, and are laid out once.
    v->view = CreateWindow(kTopicViewClass, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, v->frame, HMENU(1), 0, nullptr);
    if (!v->view) {
        DestroyWindow(frame);  // the state goes with it
        return nullptr;
    }
    // The children were made with a token size, and the sizing messages sent before the view
    // existed did nothing, so they get their places here.
    LayOutFrame(v);
    return v;
}

}  // namespace

Viewer* TheViewer() { return user::StateOf<Viewer>(viewer_frame); }

// With remember set, the topic being left goes on the back list; Back itself passes false. A
// number outside the file is ignored.
void GoToTopic(int topic, bool remember) {
    Viewer* v = TheViewer();
    if (!v || topic < 0 || size_t(topic) >= v->file.topics.size()) return;
    // Going from topic 2 to 5 adds 2. Showing the same topic again adds nothing, nor does the
    // first topic of a file, where v->topic is still -1.
    if (remember && v->topic >= 0 && v->topic != topic) v->back.push_back(v->topic);
    v->topic = topic;
    v->scroll = 0;
    v->selected = -1;
    // Each topic is listed once, the latest first: [3, 1, 4] becomes [4, 3, 1] on going to 4.
    // Beyond 40 entries the oldest drop out.
    v->history.erase(std::remove(v->history.begin(), v->history.end(), topic), v->history.end());
    v->history.insert(v->history.begin(), topic);
    if (v->history.size() > kHistoryLength) v->history.resize(kHistoryLength);
    SetWindowText(v->view, v->file.topics[size_t(topic)].title.c_str());
    EnableWindow(v->buttons[2], !v->back.empty());
    RefreshView(v);
}

// When the viewer already shows this path, the file passed in is dropped and the one in use stays,
// along with its back list and history.
void ShowViewer(HelpFile file, const std::string& host_path, int topic) {
    Viewer* viewer = TheViewer();
    if (viewer && viewer->path != host_path) {
        // Another file: the viewer starts afresh on it, as Windows' help did.
        viewer->file = std::move(file);
        viewer->path = host_path;
        viewer->back.clear();
        viewer->history.clear();
        // Keeps GoToTopic from putting a topic number of the old file on the new back list.
        viewer->topic = -1;
        SetWindowText(viewer->frame, viewer->file.title.c_str());
    }
    if (!viewer) {
        auto state = std::make_unique<Viewer>();
        state->file = std::move(file);
        state->path = host_path;
        state->fonts = std::make_unique<TopicFonts>();
        viewer = OpenWindow(std::move(state));
        if (!viewer) return;
    }
    GoToTopic(topic, true);
    if (IsIconic(viewer->frame)) ShowWindow(viewer->frame, SW_RESTORE);
    else ShowWindow(viewer->frame, SW_SHOW);
    SetActiveWindow(viewer->frame);
    BringWindowToTop(viewer->frame);
    SetFocus(viewer->view);
    UpdateWindow(viewer->frame);
}

// The pointer leads into the viewer's own state, so it must not be kept past the viewer's closing,
// and its contents change when ShowViewer takes another file.
const HelpFile* ViewerFileAt(const std::string& host_path) {
    const Viewer* viewer = TheViewer();
    return viewer && viewer->path == host_path ? &viewer->file : nullptr;
}

void CloseViewer() {
    if (viewer_frame) DestroyWindow(viewer_frame);
}

HWND ViewerWindow() { return TheViewer() ? viewer_frame : 0; }
HWND TopicView() { return TheViewer() ? TheViewer()->view : 0; }

std::vector<std::string> HistoryTitles() {
    const Viewer* viewer = TheViewer();
    std::vector<std::string> titles;
    if (viewer)
        for (int topic : viewer->history) titles.push_back(viewer->file.topics[size_t(topic)].title);
    return titles;
}

}  // namespace help
