// Dialogs and message boxes end to end: a program that opens a box or a dialog, driven by keys and
// clicks, with what the dialog procedure was told read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/harness.h"
#include "win16.h"

namespace {

// ---- A program that shows one message box and returns its answer ----------------------------------

UINT g_box_type = MB_OK;

int BoxProgram(HINSTANCE, HINSTANCE, LPSTR, int) {
    return MessageBox(0, "Replace the card list with the file's cards?", "Quizzle", g_box_type);
}

struct BoxCase {
    UINT type;
    int key;            // pressed, or 0 to click the button named below
    const char* click;  // caption of a button to click
    bool ends;
    int result;
};

class MessageBoxKeys : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxKeys, AnswerTheBox) {
    const BoxCase& c = GetParam();
    g_box_type = c.type;
    automation::Session s(BoxProgram, nullptr);
    HWND box = s.Window("Quizzle");
    ASSERT_NE(box, 0);
    if (c.key) {
        s.Press(c.key);
    } else {
        for (int id : {IDOK, IDCANCEL, IDYES, IDNO, IDRETRY, IDABORT, IDIGNORE}) {
            HWND button = GetDlgItem(box, id);
            if (button && s.Text(button) == c.click) s.Click(button);
        }
    }
    EXPECT_EQ(s.Running(), !c.ends);
    if (c.ends) {
        EXPECT_EQ(s.ExitCode(), c.result);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxKeys,
    ::testing::Values(BoxCase{MB_OK, VK_RETURN, nullptr, true, IDOK},
                      BoxCase{MB_OK, VK_ESCAPE, nullptr, false, 0},  // no Cancel, so Escape does nothing
                      BoxCase{MB_OKCANCEL, VK_ESCAPE, nullptr, true, IDCANCEL},
                      BoxCase{MB_YESNOCANCEL | MB_ICONQUESTION, VK_RETURN, nullptr, true, IDYES},
                      BoxCase{MB_YESNOCANCEL | MB_DEFBUTTON2, VK_RETURN, nullptr, true, IDNO},
                      BoxCase{MB_YESNOCANCEL | MB_DEFBUTTON3, VK_RETURN, nullptr, true, IDCANCEL},
                      BoxCase{MB_YESNOCANCEL, 'N', nullptr, true, IDNO},
                      BoxCase{MB_YESNO | MB_ICONQUESTION, 'Y', nullptr, true, IDYES},
                      BoxCase{MB_YESNO, VK_ESCAPE, nullptr, false, 0}, BoxCase{MB_YESNO, 0, "&No", true, IDNO},
                      BoxCase{MB_RETRYCANCEL | MB_ICONSTOP, 0, "Cancel", true, IDCANCEL},
                      BoxCase{MB_ABORTRETRYIGNORE, 'I', nullptr, true, IDIGNORE}));

TEST(MessageBox, IsCentredWithItsButtonsAndIcon) {
    g_box_type = MB_YESNOCANCEL | MB_ICONEXCLAMATION;
    automation::Session s(BoxProgram, nullptr);
    HWND box = s.Window("Quizzle");
    RECT r = s.ScreenRect(box);
    EXPECT_NEAR((r.left + r.right) / 2, 1024 / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, 768 / 2, 1);
    std::vector<std::string> captions;
    for (int id : {IDYES, IDNO, IDCANCEL}) captions.push_back(s.Text(s.Control(box, id)));
    EXPECT_EQ(captions, (std::vector<std::string>{"&Yes", "&No", "Cancel"}));
    // The buttons sit in one row, left to right, below the text.
    RECT yes = s.ScreenRect(s.Control(box, IDYES)), no = s.ScreenRect(s.Control(box, IDNO));
    EXPECT_EQ(yes.top, no.top);
    EXPECT_LT(yes.right, no.left);
    // The exclamation icon: yellow pixels in the box's top left.
    RECT client = s.ClientScreenRect(box);
    int yellow = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) yellow += s.Pixel(client.left + x, client.top + y) == 0xFFFF00u;
    EXPECT_GT(yellow, 100);
    EXPECT_EQ(s.Focus(), s.Control(box, IDYES));
    // Yes, the first button, is the default: its style says so, and Tab goes on to No.
    EXPECT_EQ(GetWindowLong(s.Control(box, IDYES), GWL_STYLE) & 0x0F, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLong(s.Control(box, IDCANCEL), GWL_STYLE) & 0x0F, BS_PUSHBUTTON);
    s.Press(VK_TAB);
    EXPECT_EQ(s.Focus(), s.Control(box, IDNO));
    EXPECT_GE(s.Beeps(), 1);
    s.Screenshot(::testing::TempDir() + "message-box.png");
}

TEST(MessageBox, OwnerIsDisabledWhileTheBoxIsUp) {
    static HWND owner = 0;
    static bool enabled_during = true;
    auto program = [](HINSTANCE inst, HINSTANCE, LPSTR, int) -> int {
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = inst;
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpszClassName = "owner";
        RegisterClass(&wc);
        owner = CreateWindow("owner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300, 0, 0, inst, nullptr);
        int answer = MessageBox(owner, "Go on?", "Question", MB_OKCANCEL);
        return answer * 10 + (IsWindowEnabled(owner) ? 1 : 0);
    };
    automation::Session s(program, nullptr);
    enabled_during = IsWindowEnabled(owner);
    EXPECT_FALSE(enabled_during);
    // A click on the disabled owner does not reach it; the box stays.
    s.Click(owner, 200, 150);
    EXPECT_TRUE(s.Running());
    s.Press(VK_RETURN);
    EXPECT_EQ(s.ExitCode(), IDOK * 10 + 1);
}

// ---- A dialog with the usual controls and a record of its commands --------------------------------

enum { kName = 10, kCount = 11, kItalic = 12, kVertical = 13, kHorizontal = 14, kApply = 15 };

const DLGITEMDEF kItems[] = {
    LText("&Name:", -1, 4, 6, 30, 8),
    EditText(kName, 36, 4, 80, 12, ES_AUTOHSCROLL),
    LText("&Count:", -1, 4, 22, 30, 8),
    EditText(kCount, 36, 20, 40, 12),
    AutoCheckBox("&Italics", kItalic, 4, 38, 60, 10),
    GroupBox("Layout", -1, 4, 52, 80, 36),
    AutoRadioButton("&Vertical", kVertical, 10, 62, 60, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton("&Horizontal", kHorizontal, 10, 74, 60, 10),
    DefPushButton("OK", IDOK, 124, 4, 40, 14, WS_GROUP),
    PushButton("Cancel", IDCANCEL, 124, 22, 40, 14),
    PushButton("&Apply", kApply, 124, 40, 40, 14),
};
const DLGTEMPLATEDEF kTemplate = {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
                                  20,
                                  20,
                                  170,
                                  96,
                                  "Settings",
                                  "MS Sans Serif",
                                  8,
                                  kItems,
                                  int(sizeof kItems / sizeof kItems[0]),
                                  nullptr,
                                  nullptr};

std::vector<int> g_commands;
int g_count = -1;
BOOL g_count_ok = FALSE;
LPARAM g_init_param = 0;
bool g_hide_name = false;  // the procedure hides the first tab stop while it initialises the dialog

BOOL SettingsProc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        g_init_param = lparam;
        if (g_hide_name) ShowWindow(GetDlgItem(dlg, kName), SW_HIDE);
        SetDlgItemText(dlg, kName, "uno");
        SetDlgItemInt(dlg, kCount, 20, FALSE);
        CheckRadioButton(dlg, kVertical, kHorizontal, kVertical);
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(lparam) == BN_CLICKED || wparam == IDOK || wparam == IDCANCEL) g_commands.push_back(wparam);
        if (wparam == IDOK) g_count = int(GetDlgItemInt(dlg, kCount, &g_count_ok, TRUE));
        if (wparam == IDOK || wparam == IDCANCEL) EndDialog(dlg, wparam == IDOK ? 100 : 200);
        return TRUE;
    default: return FALSE;
    }
}

int DialogProgram(HINSTANCE inst, HINSTANCE, LPSTR, int) {
    return DialogBoxIndirectParam(inst, &kTemplate, 0, SettingsProc, 1234);
}

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_commands.clear();
        g_count = -1;
        g_count_ok = FALSE;
        g_hide_name = false;
    }
};

TEST_F(DialogTest, InitialFocusTabOrderAndEnter) {
    automation::Session s(DialogProgram, nullptr);
    HWND dlg = s.Window("Settings");
    ASSERT_NE(dlg, 0);
    EXPECT_EQ(g_init_param, 1234);
    // The first tab stop has the focus, its text selected: typing replaces it.
    EXPECT_EQ(s.Focus(), s.Control(dlg, kName));
    s.Type("dos");
    EXPECT_EQ(s.Text(s.Control(dlg, kName)), "dos");
    // Tab goes name -> count -> italics -> the checked radio button -> OK -> Cancel -> Apply -> name.
    const int order[] = {kCount, kItalic, kVertical, IDOK, IDCANCEL, kApply, kName};
    for (int id : order) {
        s.Press(VK_TAB);
        EXPECT_EQ(s.Focus(), s.Control(dlg, id)) << id;
    }
    s.Press(VK_TAB, display::kModShift);
    EXPECT_EQ(s.Focus(), s.Control(dlg, kApply));
    // Enter on a focused push button presses it; elsewhere it presses the default button.
    s.Press(VK_RETURN);
    EXPECT_EQ(g_commands, (std::vector<int>{kApply}));
    s.Press(VK_TAB);
    s.Press(VK_TAB);
    s.Type("7");
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.ExitCode(), 100);
    EXPECT_EQ(g_count, 7);
    EXPECT_TRUE(g_count_ok);
}

// The default look follows the focus however it moves, by the mouse too: a push button that has the
// focus shows as the default, and any other control gives the look back to the dialog's default button.
TEST_F(DialogTest, TheDefaultLookFollowsAFocusMovedByTheMouse) {
    automation::Session s(DialogProgram, nullptr);
    HWND dlg = s.Window("Settings");
    auto looks_default = [&](int id) {
        return (GetWindowLong(s.Control(dlg, id), GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
    };
    HWND apply = s.Control(dlg, kApply);
    RECT r;
    GetClientRect(apply, &r);
    s.Click(apply, r.right / 2, r.bottom / 2);
    ASSERT_EQ(s.Focus(), apply);
    EXPECT_TRUE(looks_default(kApply));
    EXPECT_FALSE(looks_default(IDOK));
    s.Click(s.Control(dlg, kCount), 5, 5);
    ASSERT_EQ(s.Focus(), s.Control(dlg, kCount));
    EXPECT_FALSE(looks_default(kApply));
    EXPECT_TRUE(looks_default(IDOK));
}

// Push buttons that are no tab stops, as a card with answer buttons has them.
const DLGITEMDEF kUntabbedItems[] = {
    DialogItem("BUTTON", "one", 20, 4, 40, 40, 14, BS_PUSHBUTTON | WS_GROUP),
    DialogItem("BUTTON", "two", 21, 50, 40, 40, 14, BS_PUSHBUTTON),
};
const DLGTEMPLATEDEF kUntabbed = {WS_POPUP | WS_BORDER | WS_VISIBLE,
                                  20,
                                  20,
                                  100,
                                  60,
                                  nullptr,
                                  "MS Sans Serif",
                                  8,
                                  kUntabbedItems,
                                  2,
                                  nullptr,
                                  nullptr};

int UntabbedProgram(HINSTANCE inst, HINSTANCE, LPSTR, int) {
    return DialogBoxIndirectParam(inst, &kUntabbed, 0, SettingsProc, 0);
}

TEST_F(DialogTest, TheFirstFocusIsTakenAfterInitialisation) {
    // A tab stop the procedure hid does not get the focus; the next one does.
    g_hide_name = true;
    {
        automation::Session s(DialogProgram, nullptr);
        HWND dlg = s.Window("Settings");
        EXPECT_EQ(s.Focus(), s.Control(dlg, kCount));
    }
    // With no tab stop the dialog keeps the focus, and Enter is IDOK rather than a button's press.
    g_hide_name = false;
    g_commands.clear();
    automation::Session s(UntabbedProgram, nullptr);
    HWND dlg = s.ActiveWindow();
    ASSERT_NE(dlg, 0);
    EXPECT_EQ(s.Focus(), dlg);
    s.Press(VK_RETURN);
    EXPECT_EQ(g_commands, (std::vector<int>{IDOK}));
    EXPECT_EQ(s.ExitCode(), 100);
}

TEST_F(DialogTest, ArrowsMoveThroughTheRadioGroupAndCheckIt) {
    automation::Session s(DialogProgram, nullptr);
    HWND dlg = s.Window("Settings");
    s.Alt('V');
    EXPECT_EQ(s.Focus(), s.Control(dlg, kVertical));
    s.Press(VK_DOWN);
    EXPECT_EQ(s.Focus(), s.Control(dlg, kHorizontal));
    EXPECT_EQ(s.Checked(s.Control(dlg, kHorizontal)), 1u);
    EXPECT_EQ(s.Checked(s.Control(dlg, kVertical)), 0u);
    s.Press(VK_DOWN);  // the group wraps
    EXPECT_EQ(s.Focus(), s.Control(dlg, kVertical));
    EXPECT_EQ(s.Checked(s.Control(dlg, kVertical)), 1u);
}

TEST_F(DialogTest, MnemonicsEscapeAndClose) {
    automation::Session s(DialogProgram, nullptr);
    HWND dlg = s.Window("Settings");
    // Alt+C (a static's mnemonic) moves to the control after it.
    s.Alt('C');
    EXPECT_EQ(s.Focus(), s.Control(dlg, kCount));
    // Alt+I presses the check box.
    s.Alt('I');
    EXPECT_EQ(s.Checked(s.Control(dlg, kItalic)), 1u);
    // Alt+A presses Apply without closing.
    s.Alt('A');
    EXPECT_EQ(g_commands.back(), kApply);
    EXPECT_TRUE(s.Running());
    s.Press(VK_ESCAPE);
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.ExitCode(), 200);
    EXPECT_EQ(g_commands.back(), IDCANCEL);
}

TEST_F(DialogTest, CloseFromTheSystemMenuCancels) {
    automation::Session s(DialogProgram, nullptr);
    s.Window("Settings");
    s.Press(VK_F4, display::kModAlt);
    EXPECT_FALSE(s.Running());
    EXPECT_EQ(s.ExitCode(), 200);
}

struct IntCase {
    const char* text;
    BOOL is_signed;
    UINT value;
    BOOL ok;
};

TEST_F(DialogTest, GetDlgItemIntReadsOnlyWholeNumbersThatFit) {
    static HWND dialog = 0;
    auto program = [](HINSTANCE inst, HINSTANCE, LPSTR, int) -> int {
        dialog = CreateDialogIndirectParam(inst, &kTemplate, 0, SettingsProc, 0);
        MSG msg;
        while (GetMessage(&msg, 0, 0, 0))
            if (!IsDialogMessage(dialog, &msg)) DispatchMessage(&msg);
        return 0;
    };
    automation::Session s(program, nullptr);
    ASSERT_NE(s.Window("Settings"), 0);
    const IntCase cases[] = {
        {"42", FALSE, 42, TRUE},      {"  42  ", FALSE, 42, TRUE},   {"-5", TRUE, UINT(uint16_t(-5)), TRUE},
        {"-5", FALSE, 0, FALSE},      {"65535", FALSE, 65535, TRUE}, {"65536", FALSE, 0, FALSE},
        {"32767", TRUE, 32767, TRUE}, {"32768", TRUE, 0, FALSE},     {"-32768", TRUE, 0x8000, TRUE},
        {"12a", FALSE, 0, FALSE},     {"", FALSE, 0, FALSE},         {"99999999999", FALSE, 0, FALSE},
    };
    for (const IntCase& c : cases) {
        SetDlgItemText(dialog, kCount, c.text);
        BOOL ok = 2;
        UINT value = GetDlgItemInt(dialog, kCount, &ok, c.is_signed);
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
    }
    SetDlgItemInt(dialog, kCount, UINT(uint16_t(-12)), TRUE);
    EXPECT_EQ(s.Text(s.Control(dialog, kCount)), "-12");
    SetDlgItemInt(dialog, kCount, UINT(uint16_t(-12)), FALSE);
    EXPECT_EQ(s.Text(s.Control(dialog, kCount)), "65524");
    EXPECT_EQ(GetDlgItem(dialog, 999), 0);
    BOOL ok = TRUE;
    EXPECT_EQ(GetDlgItemInt(dialog, 999, &ok, FALSE), 0u);
    EXPECT_FALSE(ok);
}

TEST_F(DialogTest, DialogUnitsFollowTheFont) {
    automation::Session s(DialogProgram, nullptr);
    HWND dlg = s.Window("Settings");
    RECT r{0, 0, 4, 8};
    MapDialogRect(dlg, &r);
    // 4 x 8 units are one average character wide and one line high.
    HDC hdc = GetDC(dlg);
    HGDIOBJ old = SelectObject(hdc, HGDIOBJ(SendMessage(dlg, WM_GETFONT, 0, 0)));
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(dlg, hdc);
    EXPECT_EQ(r.bottom, tm.tmHeight);
    EXPECT_NEAR(r.right, tm.tmAveCharWidth, 2);
    // The client area is the template's size in those units.
    RECT client;
    GetClientRect(dlg, &client);
    EXPECT_NEAR(client.right, 170 * r.right / 4, 2);
    EXPECT_NEAR(client.bottom, 96 * r.bottom / 8, 2);
    s.Screenshot(::testing::TempDir() + "dialog.png");
}

}  // namespace
