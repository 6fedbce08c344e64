// Every control asks its parent for its colours with WM_CTLCOLOR, of its own kind, and paints with the
// brush and text colour it is given.
#include "controls_fixture.h"

namespace ctltest {
namespace {

class ControlColorTest : public ControlsTest {};

TEST_F(ControlColorTest, ControlsPaintWithTheBrushAndTextColourTheParentGives) {
    const COLORREF kBack = RGB(0, 128, 128), kInk = RGB(255, 255, 0);
    HBRUSH brush = CreateSolidBrush(kBack);
    std::vector<std::pair<HWND, int>> asked;
    g_ctlcolor = [&](HDC hdc, HWND ctl, int kind) -> HBRUSH {
        asked.push_back({ctl, kind});
        SetTextColor(hdc, kInk);
        SetBkColor(hdc, kBack);
        return brush;
    };
    struct {
        const char* name;
        DLGITEMDEF item;
        int kind;
    } cases[] = {
        {"static", LText("Text", 160, 10, 10, 60, 10), CTLCOLOR_STATIC},
        {"edit", EditText(161, 10, 24, 60, 12), CTLCOLOR_EDIT},
        {"list box", ListBox(162, 10, 40, 60, 40), CTLCOLOR_LISTBOX},
        {"check box", CheckBox("Box", 163, 80, 10, 60, 12), CTLCOLOR_BTN},
        {"group box", GroupBox("Group", 164, 80, 30, 60, 30), CTLCOLOR_BTN},
    };
    std::vector<DLGITEMDEF> items;
    for (const auto& c : cases) items.push_back(c.item);
    Start(items, [](HWND dlg) {
        SendDlgItemMessage(dlg, 162, LB_ADDSTRING, 0, LPARAM("entry"));
        SetDlgItemText(dlg, 161, "typed");
    });
    S().Press(VK_TAB);  // the edit's text, all selected while it has the focus, shows in its own colours
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND ctl = Item(c.item.id);
        asked.clear();
        InvalidateRect(ctl, nullptr, TRUE);
        UpdateWindow(ctl);
        bool asked_right = false;
        for (const auto& a : asked) asked_right = asked_right || (a.first == ctl && a.second == c.kind);
        EXPECT_TRUE(asked_right);
        RECT rc = ClientOf(ctl);
        EXPECT_EQ(S().ClientPixel(ctl, rc.right - 2, rc.bottom - 2), Rgb(kBack));
        EXPECT_GT(PixelsOf(ctl, Rgb(kInk), rc), 0) << "the text in the colour given";
    }
    // A scroll bar control's shaft takes the brush; left to the default, it is the dotted grey one.
    TearDown();
    Start({ScrollBar(165, 10, 10, 120, 10), ScrollBar(166, 10, 30, 120, 10)}, [](HWND dlg) {
        SetScrollRange(GetDlgItem(dlg, 165), SB_CTL, 0, 10, FALSE);
        SetScrollRange(GetDlgItem(dlg, 166), SB_CTL, 0, 10, FALSE);
    });
    HWND own = Item(165), standard = Item(166);
    g_ctlcolor = [&](HDC, HWND ctl, int kind) -> HBRUSH {
        return kind == CTLCOLOR_SCROLLBAR && ctl == own ? brush : HBRUSH(0);
    };
    for (HWND bar : {own, standard}) {
        InvalidateRect(bar, nullptr, TRUE);
        UpdateWindow(bar);
    }
    RECT rc = ClientOf(own);
    int x = rc.right - GetSystemMetrics(SM_CXVSCROLL) - 6, y = rc.bottom / 2;
    EXPECT_EQ(S().ClientPixel(own, x, y), Rgb(kBack));
    EXPECT_EQ(S().ClientPixel(own, x + 1, y), Rgb(kBack));
    EXPECT_NE(S().ClientPixel(standard, x, y), S().ClientPixel(standard, x + 1, y)) << "dotted";
    TearDown();
    DeleteObject(brush);
}

}  // namespace
}  // namespace ctltest
