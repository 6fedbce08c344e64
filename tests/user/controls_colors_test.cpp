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
    TearDown();
    DeleteObject(brush);
}

}  // namespace
}  // namespace ctltest
