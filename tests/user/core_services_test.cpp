// The caret, the clipboard, resources (icons, bitmaps, strings), the system keys, and starting without
// a display.
#include <fstream>
#include <cstdlib>

#include "core_fixture.h"

namespace coretest {
namespace {

// A 24-bit BMP file of w x h pixels, rows bottom-up, each pixel given as 0xRRGGBB (top row first).
std::vector<unsigned char> MakeBmp(int w, int h, const std::vector<uint32_t>& pixels) {
    // BMP rows are padded to a multiple of four bytes: two pixels take 6 bytes, and (6 + 3) & ~3
    // gives 8.
    int row = (w * 3 + 3) & ~3;
    // The headers take 14 + 40 = 54 bytes. Filling with zeros settles the row padding and the
    // header fields not set below, among them the compression, where 0 means none.
    std::vector<unsigned char> b(54 + size_t(row) * size_t(h), 0);
    // BMP fields are little-endian, so the low byte goes first whatever the byte order of the
    // host.
    auto put16 = [&](size_t at, unsigned v) {
        b[at] = BYTE(v);
        b[at + 1] = BYTE(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, uint32_t(b.size()));
    // The offset of the pixels from the start of the file, right behind both headers.
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    put16(26, 1);
    put16(28, 24);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t p = pixels[size_t(y) * size_t(w) + size_t(x)];
            // Rows are stored from the bottom up, so the top row goes last: in a 2 x 2 picture, y
            // = 0 starts at 54 + 1 * 8 = 62.
            size_t at = 54 + size_t(h - 1 - y) * size_t(row) + size_t(x) * 3;
            // The file wants blue, green, red, which is the order of the bytes of 0xRRGGBB taken
            // from the low end.
            b[at] = BYTE(p);
            b[at + 1] = BYTE(p >> 8);
            b[at + 2] = BYTE(p >> 16);
        }
    }
    return b;
}

// The resource tables below point into this vector and the next, so both must be defined before
// them and never change size.
const std::vector<unsigned char> kIconBmp = MakeBmp(2, 2, {0xFF00FF, 0x00FF00, 0x0000FF, 0xFF00FF});
// The first 40 of the 70 bytes: the data ends inside the second header, before any pixel.
const std::vector<unsigned char> kBroken(kIconBmp.begin(), kIconBmp.begin() + 40);
const IMAGERESDEF kIcons[] = {{"APP", kIconBmp.data(), kIconBmp.size()}, {"BROKEN", kBroken.data(), kBroken.size()}};
const IMAGERESDEF kBitmaps[] = {{"PICTURE", kIconBmp.data(), kIconBmp.size()},
                                {"BROKEN", kBroken.data(), kBroken.size()}};
const STRINGRESDEF kStrings[] = {{1, "Hello world"}, {25, "Brevix"}};
// Each array is followed by its number of entries, written by hand, so adding an entry above means
// changing the count here.
const RESOURCETABLE kTable = {nullptr, 0, nullptr, 0, nullptr, 0, kStrings, 2, kBitmaps, 2, kIcons, 2};

class CoreServices : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The resources are registered after the base setup and taken away before the base
        // teardown, so no later test finds this table.
        RegisterResources(&kTable);
        main_ = Make(kLogClass, WS_POPUP | WS_VISIBLE, 100, 100, 200, 200);
        g_fill.erase(main_);  // the class background (white) is what shows
        Pump();
    }
    void TearDown() override {
        RegisterResources(nullptr);
        CoreTest::TearDown();
    }
    HWND main_ = 0;
};

TEST_F(CoreServices, ProgramIconsDrawWithMagentaTransparent) {
    HICON icon = LoadIcon(GetInstance(), "app");  // names match without regard to case
    ASSERT_NE(icon, 0);
    HDC hdc = GetDC(main_);
    // The window has no frame and sits at 100,100, so the icon's top-left pixel lands on 110,110
    // of the screen.
    ASSERT_TRUE(DrawIcon(hdc, 10, 10, icon));
    ReleaseDC(main_, hdc);
    EXPECT_EQ(Pixel(110, 110), PixelOf(GetSysColor(COLOR_WINDOW)));  // magenta: the background stays
    EXPECT_EQ(Pixel(111, 110), 0x00FF00u);
    EXPECT_EQ(Pixel(110, 111), 0x0000FFu);
    EXPECT_TRUE(DestroyIcon(icon));
    // The handle is no longer valid after the first call, so a second one reports failure.
    EXPECT_FALSE(DestroyIcon(icon));
    // Data that cannot be read as a picture gives 0, the same result as a name that is not in the
    // table.
    EXPECT_EQ(LoadIcon(GetInstance(), "BROKEN"), 0);
    EXPECT_EQ(LoadIcon(GetInstance(), "MISSING"), 0);
    // Instance 0 asks for the system's own icons, which do not depend on the registered table.
    EXPECT_NE(LoadIcon(0, IDI_APPLICATION), 0);
}

TEST_F(CoreServices, BitmapsAndStringsFromTheResources) {
    HBITMAP bmp = LoadBitmap(GetInstance(), "Picture");
    ASSERT_NE(bmp, 0);
    BITMAP info{};
    ASSERT_GT(GetObject(bmp, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 2);
    DeleteObject(bmp);
    EXPECT_EQ(LoadBitmap(GetInstance(), "BROKEN"), 0);
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // The size counts the terminator, so 6 leaves room for five characters of "Hello world". The
    // zero goes to index 5, and index 6 must keep its filler.
    EXPECT_EQ(LoadString(GetInstance(), 1, buffer, 6), 5);
    EXPECT_STREQ(buffer, "Hello");
    EXPECT_EQ(buffer[6], '#');
    EXPECT_EQ(LoadString(GetInstance(), 25, buffer, sizeof buffer), 6);
    // An unknown number returns 0 and also empties the buffer, so the text of the call before does
    // not remain.
    EXPECT_EQ(LoadString(GetInstance(), 2, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(CoreServices, TheCaretBlinksAndStaysRightThroughAPaint) {
    const uint32_t white = PixelOf(GetSysColor(COLOR_WINDOW));
    // Bitmap 0 means a solid caret, here 2 wide and 10 high. At 5,5 it covers the screen columns
    // 105 and 106, so 107 is the first one outside it.
    CreateCaret(main_, 0, 2, 10);
    SetCaretPos(5, 5);
    EXPECT_EQ(Pixel(105, 105), white);  // hidden until shown
    ShowCaret(main_);
    EXPECT_EQ(Pixel(105, 105), 0u);  // inverted: black on white
    EXPECT_EQ(Pixel(107, 105), white);
    // Time moves only when the test advances it, and each full blink time flips the caret once.
    automation::headless::AdvanceTime(GetCaretBlinkTime());
    Pump();
    EXPECT_EQ(Pixel(105, 105), white);
    automation::headless::AdvanceTime(GetCaretBlinkTime());
    Pump();
    EXPECT_EQ(Pixel(105, 105), 0u);
    InvalidateRect(main_, nullptr, TRUE);  // the paint hides the caret and shows it again after
    Pump();
    EXPECT_EQ(Pixel(105, 105), 0u);
    // The caret is drawn by inverting, so a paint that left its state out of step with the screen
    // would show up here, at the next blink, as the wrong color.
    automation::headless::AdvanceTime(GetCaretBlinkTime());
    Pump();
    EXPECT_EQ(Pixel(105, 105), white);
    // This blink turns the caret on again, so that HideCaret has something to erase.
    automation::headless::AdvanceTime(GetCaretBlinkTime());
    Pump();
    HideCaret(main_);
    EXPECT_EQ(Pixel(105, 105), white);
    // Moved while hidden, the caret must appear only at the new place and leave nothing at the old
    // one.
    SetCaretPos(20, 20);
    ShowCaret(main_);
    EXPECT_EQ(Pixel(120, 120), 0u);
    EXPECT_EQ(Pixel(105, 105), white);
    DestroyCaret();
    EXPECT_EQ(Pixel(120, 120), white);
}

HGLOBAL TextBlock(const char* text) {
    // The extra byte is for the terminator. A moveable block has no fixed address, so it is locked
    // for the copy and unlocked before its handle is passed on.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(std::strlen(text) + 1));
    std::strcpy(static_cast<char*>(GlobalLock(h)), text);
    GlobalUnlock(h);
    return h;
}

std::string BlockText(HANDLE h) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    // A lock that fails gives null, from which a string must not be built, so such a handle reads
    // as empty text.
    std::string s = p ? p : "";
    GlobalUnlock(h);
    return s;
}

TEST_F(CoreServices, ClipboardTextIsSharedWithTheHostAndConverted) {
    EXPECT_EQ(SetClipboardData(CF_TEXT, TextBlock("x")), 0);  // not open
    ASSERT_TRUE(OpenClipboard(main_));
    // An open clipboard cannot be opened again, not even by the window that holds it.
    EXPECT_FALSE(OpenClipboard(main_));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_NE(SetClipboardData(CF_TEXT, TextBlock("caf\xE9")), 0);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    // Only CF_TEXT was put there; the OEM form is offered as well because it can be converted from
    // it.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_EQ(BlockText(GetClipboardData(CF_TEXT)), "caf\xE9");
    EXPECT_EQ(BlockText(GetClipboardData(CF_OEMTEXT)), "caf\x82");  // code page 437
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);  // closed again
    std::string host;
    // Read after CloseClipboard, when the text has to be available to the host.
    ASSERT_TRUE(display::HeadlessDriver()->get_clipboard(&host));
    EXPECT_EQ(host, "caf\xC3\xA9");  // UTF-8 on the host side
    // Text the host puts there comes back as ANSI.
    ASSERT_TRUE(display::HeadlessDriver()->set_clipboard("na\xC3\xAFve"));
    ASSERT_TRUE(OpenClipboard(main_));
    EXPECT_EQ(BlockText(GetClipboardData(CF_TEXT)), "na\xEFve");
    CloseClipboard();
}

// In a double-byte code page CF_TEXT holds the page's bytes, the host's side UTF-8 both ways; host
// text with a character the page lacks gives no CF_TEXT at all.
TEST_F(CoreServices, ClipboardTextInTheCodePage) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // Reload reads it.
    std::ofstream(prefix_->Path() + "/platform.ini") << "[platform]\ncodepage=932\n";
    prefix_->Reload();
    ASSERT_TRUE(OpenClipboard(main_));
    ASSERT_TRUE(EmptyClipboard());
    // Two characters of two bytes each in code page 932 become three bytes each in UTF-8 on the
    // host side.
    ASSERT_NE(SetClipboardData(CF_TEXT, TextBlock("\x93\xFA\x96\x7B")), 0);  // 日本
    ASSERT_TRUE(CloseClipboard());
    std::string host;
    ASSERT_TRUE(display::HeadlessDriver()->get_clipboard(&host));
    EXPECT_EQ(host, "\xE6\x97\xA5\xE6\x9C\xAC");
    ASSERT_TRUE(display::HeadlessDriver()->set_clipboard("\xE6\x9D\xB1\xE4\xBA\xAC"));  // 東京
    ASSERT_TRUE(OpenClipboard(main_));
    EXPECT_EQ(BlockText(GetClipboardData(CF_TEXT)), "\x93\x8C\x8B\x9E");
    CloseClipboard();
    ASSERT_TRUE(display::HeadlessDriver()->set_clipboard("caf\xC3\xA9"));
    ASSERT_TRUE(OpenClipboard(main_));
    // The clipboard is open here, so the 0 comes from the character that cannot be converted and
    // not from a closed clipboard.
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);
    CloseClipboard();
}

// The keys are pushed in order as one action. The command is compared without its low four bits,
// and lparam with the low word only.
struct SysKeyCase {
    const char* name;
    std::vector<display::Event> keys;
    WPARAM command;
    LPARAM lparam;
};

display::Event KeyEvent(display::EventKind kind, int vk, unsigned mods, unsigned char ch = 0) {
    display::Event e;
    e.kind = kind;
    e.vk = vk;
    e.mods = mods;
    e.ch = ch;
    return e;
}

TEST_F(CoreServices, SystemKeysBecomeSystemCommands) {
    using K = display::EventKind;
    const unsigned alt = display::kModAlt;
    // The letter is pressed as virtual key 'F' but must arrive as the character 'f'. In the case
    // of Alt alone, the release carries no modifier, since Alt itself has just gone up.
    const SysKeyCase cases[] = {
        {"Alt+letter", {KeyEvent(K::KeyDown, 'F', alt), KeyEvent(K::KeyUp, 'F', alt)}, SC_KEYMENU, 'f'},
        {"Alt alone", {KeyEvent(K::KeyDown, VK_MENU, alt), KeyEvent(K::KeyUp, VK_MENU, 0)}, SC_KEYMENU, 0},
        {"Alt+Space", {KeyEvent(K::KeyDown, VK_SPACE, alt, ' '), KeyEvent(K::KeyUp, VK_SPACE, alt)}, SC_KEYMENU, ' '},
        {"F10", {KeyEvent(K::KeyDown, VK_F10, 0), KeyEvent(K::KeyUp, VK_F10, 0)}, SC_KEYMENU, 0},
        {"Alt+F4", {KeyEvent(K::KeyDown, VK_F4, alt), KeyEvent(K::KeyUp, VK_F4, alt)}, SC_CLOSE, 0},
    };
    // If the commands were carried out, SC_CLOSE would destroy the window in the first round and
    // the round with the child would have nothing left to test.
    g_hook = [](HWND, UINT m, WPARAM, LPARAM, bool* handled) -> LRESULT {
        *handled = m == WM_SYSCOMMAND;  // recorded, not carried out
        return 0;
    };
    HWND child = Make(kLogClass, WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, main_);
    for (HWND focus : {main_, child}) {  // a child hands its system keys to its parent
        SetFocus(focus);
        for (const SysKeyCase& c : cases) {
            g_log.clear();
            for (const display::Event& e : c.keys) automation::headless::PushEvent(e);
            Pump();
            // Exactly one command per case: the key's release must not add a second one. The test
            // stops here on failure because the message is read next.
            ASSERT_EQ(CountOf(main_, WM_SYSCOMMAND), 1) << c.name;
            const Logged* cmd = LastOf(main_, WM_SYSCOMMAND);
            // The system uses the low four bits of the command for itself, so they are masked off
            // before comparing.
            EXPECT_EQ(cmd->wparam & 0xFFF0, c.command) << c.name;
            EXPECT_EQ(LOWORD(cmd->lparam), c.lparam) << c.name;
        }
    }
}

// Each command starts from the state the last one left, so restoring the icon returns to
// maximized, the state before it was minimized.
TEST_F(CoreServices, CloseAndCaptionCommandsDoWhatTheySay) {
    HWND w = Make(kIconClass, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    SendMessage(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(w));
    SendMessage(w, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(w));
    SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_TRUE(IsZoomed(w));
    SendMessage(w, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(CountOf(w, WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(w));
}

// A program started outside the test harness that cannot get a display: without one, or asking for the
// headless driver, which would leave it waiting for input no one can give. It says so in one line.
TEST(CoreStart, WithoutAUsableDisplayTheProgramSaysSoAndEnds) {
    struct Case {
        const char* driver;  // WIN16_DRIVER, null: unset
        const char* said;
    };
    const Case cases[] = {{nullptr, "display"}, {"headless", "headless"}};
    for (const Case& c : cases) {
        // All three are cleared first, so the result does not depend on the desktop the tests are
        // run from.
        for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "WIN16_DRIVER"}) unsetenv(var);
        if (c.driver) setenv("WIN16_DRIVER", c.driver, 1);
        ScopedPrefix prefix("core");
        ASSERT_TRUE(prefix.Made());
        // The lambda can capture nothing if it is to serve as a plain function pointer, so the
        // flag is static to be reachable from it.
        static bool ran = false;
        auto winmain = [](HINSTANCE, HINSTANCE, LPSTR, int) -> int {
            ran = true;
            MSG msg;
            while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
            return 0;
        };
        char name[] = "drillo";
        char* argv[] = {name, nullptr};
        // The capture surrounds just this run, so the count of newlines below covers only what the
        // start itself printed.
        testing::internal::CaptureStderr();
        int code = RunWin16Program(1, argv, winmain, nullptr);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1);
        EXPECT_FALSE(ran);
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        // The variable belongs to the whole process and would otherwise carry over into later
        // tests.
        unsetenv("WIN16_DRIVER");
    }
}

}  // namespace
}  // namespace coretest
