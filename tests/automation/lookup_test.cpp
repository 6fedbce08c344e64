// The harness's lookups and readings: windows, controls, menus, rectangles, pixels, screenshots, sound.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "automation/harness.h"
#include "gdi/surface.h"
#include "harness_program.h"
#include "user/user_internal.h"

namespace {

using automation::Session;
using namespace harnesstest;
using HarnessLookup = ProgramTest;

TEST_F(HarnessLookup, ALookupThatFindsNothingFailsAtOnceShowingTheWindows) {
    Session s(harnesstest::WinMain, nullptr);
    HWND main = s.Window(kTitle);
    ASSERT_NE(main, 0);
    // Starts as a valid handle, so the zero expected after the failed lookup must have come from
    // the lookup.
    HWND found = main;
    // The macro passes only if the statement records exactly one non-fatal failure whose message
    // contains the given text, here the line for the window that does exist.
    EXPECT_NONFATAL_FAILURE(found = s.Window("Quizzle"), "class \"harness\" text \"Harness\"");
    EXPECT_EQ(found, 0);
    EXPECT_NONFATAL_FAILURE(found = s.Control(main, 99), "id 42 class \"harnesschild\" text \"Kid\"");
    EXPECT_EQ(found, 0);
    // Stands outside the failure macro on purpose: if TryWindow recorded a failure for a miss,
    // this test would fail.
    EXPECT_EQ(s.TryWindow("Quizzle"), 0);
    EXPECT_EQ(s.Control(main, kChildId), GetDlgItem(main, kChildId));
}

TEST_F(HarnessLookup, DescribeListsEachWindowWithItsPlaceAndState) {
    Session s(harnesstest::WinMain, nullptr);
    HWND main = s.Window(kTitle);
    HWND child = s.Control(main, kChildId);
    // Disabled so that the description has to show both states, "enabled" for the main window and
    // "disabled" for the child.
    EnableWindow(child, FALSE);
    RECT r = s.ScreenRect(main);
    std::string expected_main = "class \"harness\" text \"Harness\" (" + std::to_string(r.left) + "," +
                                std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
                                std::to_string(r.bottom) + ") visible enabled";
    std::string text = s.Describe();
    EXPECT_NE(text.find(expected_main), std::string::npos) << text;
    EXPECT_NE(text.find("  0x"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Kid\""), std::string::npos) << text;
    EXPECT_NE(text.find("visible disabled"), std::string::npos) << text;
}

TEST_F(HarnessLookup, RectanglesPixelsAndScreenshots) {
    Session s(harnesstest::WinMain, nullptr);
    HWND main = s.Window(kTitle);
    RECT window = s.ScreenRect(main);
    EXPECT_EQ(window.left, 50);
    EXPECT_EQ(window.top, 40);
    RECT client = s.ClientScreenRect(main);
    RECT local;
    GetClientRect(main, &local);
    // Client coordinates start at 0,0, so local.right and local.bottom are the width and height
    // themselves.
    EXPECT_EQ(client.right - client.left, local.right);
    EXPECT_EQ(client.bottom - client.top, local.bottom);
    EXPECT_GT(client.top, window.top);  // the caption and the menu bar lie above

    // Pixels are compared in the surface's own format, so the COLORREF is converted first.
    uint32_t painted = gdi::PixelFromColorRef(kClientColor);
    EXPECT_EQ(s.ClientPixel(main, 5, 5), painted);
    EXPECT_EQ(s.Pixel(client.left + 5, client.top + 5), painted);
    // One pixel inside the window's corner is frame, which the fill in WM_PAINT cannot reach
    // because its device context covers the client area only.
    EXPECT_NE(s.Pixel(window.left + 1, window.top + 1), painted);
    // Not zero, so that the 0 expected below must be what the failing call returned.
    uint32_t off = 1;
    EXPECT_NONFATAL_FAILURE(off = s.Pixel(5000, 5), "off the 1024x768 screen");
    EXPECT_EQ(off, 0u);

    std::string png = s.Prefix() + "/shot.png";
    ASSERT_TRUE(s.Screenshot(png));
    std::ifstream in(png, std::ios::binary);
    // Zeroed, so a file that is too short compares unequal instead of leaving stray bytes. The
    // letters "PNG" follow one leading byte, hence the offset of 1.
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

TEST_F(HarnessLookup, MenuStatesAndChoosingMenuItemsWithTheMouse) {
    Session s(harnesstest::WinMain, nullptr);
    HWND main = s.Window(kTitle);
    CheckMenuItem(GetMenu(main), kOpen, MF_CHECKED);
    EXPECT_NE(s.MenuState(main, kOpen) & MF_CHECKED, 0u);
    EXPECT_EQ(s.MenuState(main, kExit) & MF_CHECKED, 0u);

    // Items are named by the text a user sees, without access key marks or shortcut:
    // "&Open...\tCtrl+O" is chosen as "Open...".
    s.ChooseMenu(main, {"File", "Open..."});
    s.ChooseMenu(main, {"Help", "About Harness & Co..."});
    EXPECT_EQ(g_log.back(), "command " + std::to_string(kAbout));
    // Searched for anywhere in the log, since the second choice has added entries after it.
    EXPECT_NE(std::find(g_log.begin(), g_log.end(), "command " + std::to_string(kOpen)), g_log.end());
    EXPECT_EQ(user::OpenPopupMenu(), 0);

    EXPECT_NONFATAL_FAILURE(s.ChooseMenu(main, {"Edit"}), "has \"File\", \"Help\"");
    // "File" is found and opened before "Close" is missed, so this failure happens with a popup on
    // screen. The separator appears in the list as an empty text.
    EXPECT_NONFATAL_FAILURE(s.ChooseMenu(main, {"File", "Close"}), "\"Open...\", \"\", \"Exit\"");
    // The menu that was left open is closed again.
    EXPECT_EQ(user::OpenPopupMenu(), 0);
    EXPECT_TRUE(s.Running());
}

TEST_F(HarnessLookup, SoundsAndBeepsThatReachTheDriver) {
    automation::Options options;
    options.wave_devices = 1;
    Session s(harnesstest::WinMain, nullptr, options);
    EXPECT_EQ(waveOutGetNumDevs(), 1u);
    EXPECT_EQ(s.Beeps(), 0);
    // MainProc answers F2 with MessageBeep. The beep raises Beeps() but must not turn up among the
    // played sounds.
    s.Press(VK_F2);
    EXPECT_EQ(s.Beeps(), 1);
    EXPECT_TRUE(s.Played().empty());
}

}  // namespace

namespace {

using automation::Session;
using namespace harnesstest;

// Plain TEST is enough here, as FormProc touches none of the globals that ProgramTest resets.
TEST(HarnessControls, TextsStatesListsAndSelectionsThroughRealInput) {
    Session s(FormWinMain, nullptr);
    HWND form = s.Window(kFormTitle);
    ASSERT_NE(form, 0);
    HWND edit = s.Control(form, kEditId);
    HWND list = s.Control(form, kListId);
    HWND combo = s.Control(form, kComboId);
    HWND check = s.Control(form, kCheckId);

    // Text typed into the edit reads back the same, a character beyond ASCII included.
    s.Click(edit);
    // Checked before typing, because keys go to the window that has the focus.
    EXPECT_EQ(s.Focus(), edit);
    s.Type("niño dos");
    EXPECT_EQ(s.Text(edit), "niño dos");

    EXPECT_EQ(s.Items(list), std::vector<std::string>(std::begin(kListEntries), std::end(kListEntries)));
    EXPECT_EQ(s.Selection(list), -1);
    RECT item;
    // The rectangle is in the list's client coordinates, which Click takes too. Index 2 is "tres",
    // and the click lands halfway down its row.
    ASSERT_NE(SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item)), LB_ERR);
    s.Click(list, item.left + 5, (item.top + item.bottom) / 2);
    EXPECT_EQ(s.Selection(list), 2);

    EXPECT_EQ(s.Items(combo), std::vector<std::string>(std::begin(kComboEntries), std::end(kComboEntries)));
    // Index 1, "verde", is what FormProc selected with CB_SETCURSEL.
    EXPECT_EQ(s.Selection(combo), 1);

    EXPECT_EQ(s.Checked(check), UINT(BST_UNCHECKED));
    // BS_AUTOCHECKBOX makes the button toggle itself; FormProc has no code for the click.
    s.ClickControl(form, kCheckId);
    EXPECT_EQ(s.Checked(check), UINT(BST_CHECKED));
    // The text comes back as it was set, with its access key mark, unlike the item names that
    // ChooseMenu takes.
    EXPECT_EQ(s.Text(check), "&Sound");
    EXPECT_TRUE(s.Enabled(check));
    EXPECT_TRUE(s.Visible(check));
}

}  // namespace
