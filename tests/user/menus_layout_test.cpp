// Where menu items lie and how the bar is painted: rows that wrap in a narrow window, the help item
// at the right end, popups sized by their texts; pixels of a bar painted into a memory DC.
#include <string>
#include <vector>

#include "menus_fixture.h"
#include "user/look/look.h"
#include "user/menus/menu_internal.h"
#include "user/user_internal.h"

namespace {

using namespace menutest;

// Checks the geometry that LayOutBar and LayOutPopup compute for a menu, and the pixels
// PaintMenuBar draws. SetUp loads the QUIZ bar once the base class has registered its table, and
// reads the metrics, so the expected places follow from metrics and not from fixed pixel numbers.
// Bar rectangles count from the bar's own top left corner, popup rectangles from the popup's outer
// corner, frame included. PaintedBar, further down, adds a bitmap to the same menu; its tests must
// call Paint before they read a pixel.
class MenuLayout : public PrefixFixture {
protected:
    void SetUp() override {
        PrefixFixture::SetUp();
        bar_ = LoadMenu(0, "QUIZ");
        ASSERT_NE(bar_, 0);
        metrics_ = look::GetMenuMetrics();
    }
    void TearDown() override {
        DestroyMenu(bar_);
        PrefixFixture::TearDown();
    }
    // Tops lie at multiples of the row height, so a top of 0 gives row 0 and a top of one row
    // height gives row 1.
    int Row(const RECT& r) const { return r.top / metrics_.bar_row_height; }

    HMENU bar_ = 0;
    look::MenuMetrics metrics_{};
};

TEST_F(MenuLayout, AWideBarIsOneRowWithHelpAtTheRightEnd) {
    const int width = 1000;
    menus::BarLayout layout = menus::LayOutBar(bar_, width);
    ASSERT_EQ(layout.items.size(), 4u);
    EXPECT_EQ(layout.height, metrics_.bar_row_height);
    // The two must agree: PaintedBar sizes the bar's rectangle with MenuBarHeight but finds the
    // items in it with LayOutBar.
    EXPECT_EQ(user::MenuBarHeight(bar_, width), layout.height);
    EXPECT_EQ(layout.items[0].left, 0);
    EXPECT_EQ(layout.items[1].left, layout.items[0].right);  // File, Cards, Options side by side
    EXPECT_EQ(layout.items[2].left, layout.items[1].right);
    EXPECT_EQ(layout.items[3].right, width);
    EXPECT_GT(layout.items[3].left, layout.items[2].right);
    for (const RECT& r : layout.items) {
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.bottom, metrics_.bar_row_height);
        EXPECT_GT(r.right - r.left, 2 * metrics_.bar_item_padding);  // the text has width
    }
    // A longer text makes a wider item.
    EXPECT_GT(layout.items[2].right - layout.items[2].left, layout.items[0].right - layout.items[0].left);
}

TEST_F(MenuLayout, ANarrowBarWrapsIntoMoreRowsWithHelpRightAlignedOnTheLast) {
    // Four items of one width w, the last a help item.
    HMENU menu = CreateMenu();
    for (int i = 0; i < 4; ++i) AppendMenu(menu, MF_STRING | (i == 3 ? MF_HELP : 0), UINT(i + 1), "&Item");
    // The first item starts at 0, so its right edge is its width; equal texts give the other three
    // the same width.
    const int w = menus::LayOutBar(menu, 1000).items[0].right;
    struct Case {
        int width;
        std::vector<int> rows;  // the row of each item
    };
    // The widths sit on either side of each wrap. With w = 50, a bar of 200 holds all four items
    // and 199 only three, so the last drops to row 1; 100 holds two a row and 99 just one. At 25
    // not even one fits, yet each item still gets a row of its own.
    const Case cases[] = {
        {4 * w, {0, 0, 0, 0}},     {4 * w - 1, {0, 0, 0, 1}}, {2 * w, {0, 0, 1, 1}},
        {2 * w - 1, {0, 1, 2, 3}}, {w / 2, {0, 1, 2, 3}},  // narrower than one item: one a row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        menus::BarLayout layout = menus::LayOutBar(menu, c.width);
        ASSERT_EQ(layout.items.size(), 4u);
        int rows = 0;
        for (size_t i = 0; i < 4; ++i) {
            const RECT& r = layout.items[i];
            EXPECT_EQ(Row(r), c.rows[i]) << "item " << i;
            EXPECT_EQ(r.right - r.left, w);
            // An item wider than the bar keeps its width and sticks out on the right, so the edge
            // is checked only where an item fits.
            if (w <= c.width) {
                EXPECT_LE(r.right, c.width);
            }
            rows = Row(r) + 1;
        }
        EXPECT_EQ(layout.height, rows * metrics_.bar_row_height);
        EXPECT_EQ(user::MenuBarHeight(menu, c.width), layout.height);
        if (w <= c.width) {
            EXPECT_EQ(layout.items[3].right, c.width);
        }
    }
    DestroyMenu(menu);
}

TEST_F(MenuLayout, MenuBreakStartsANewRowAndAMissingMenuHasNoBar) {
    HMENU menu = CreateMenu();
    AppendMenu(menu, MF_STRING, 1, "&One");
    AppendMenu(menu, MF_STRING | MF_MENUBREAK, 2, "&Two");
    AppendMenu(menu, MF_STRING, 3, "T&hree");
    // The width leaves ample room for three short texts in one row, so it is the break that starts
    // the second.
    menus::BarLayout layout = menus::LayOutBar(menu, 1000);
    ASSERT_EQ(layout.items.size(), 3u);
    EXPECT_EQ(Row(layout.items[0]), 0);
    EXPECT_EQ(Row(layout.items[1]), 1);
    EXPECT_EQ(layout.items[1].left, 0);
    EXPECT_EQ(Row(layout.items[2]), 1);
    DestroyMenu(menu);
    // The handle is stale by now and counts as no menu, just as 0 does.
    EXPECT_EQ(user::MenuBarHeight(menu, 1000), 0);
    EXPECT_EQ(user::MenuBarHeight(0, 1000), 0);
}

TEST_F(MenuLayout, PopupsStackTheirItemsAndMakeRoomForTheAccelerators) {
    HMENU file = GetSubMenu(bar_, 0);
    HMENU options = GetSubMenu(bar_, 2);
    menus::PopupLayout layout = menus::LayOutPopup(file);
    ASSERT_EQ(layout.items.size(), 6u);
    const int frame = metrics_.popup_frame;
    EXPECT_EQ(layout.items.front().top, frame);
    for (size_t i = 1; i < layout.items.size(); ++i) EXPECT_EQ(layout.items[i].top, layout.items[i - 1].bottom);
    EXPECT_EQ(layout.height, layout.items.back().bottom + frame);
    for (const RECT& r : layout.items) {
        EXPECT_EQ(r.left, frame);
        EXPECT_EQ(r.right, layout.width - frame);
    }
    EXPECT_LT(layout.items[4].bottom - layout.items[4].top, layout.items[0].bottom - layout.items[0].top);

    // Same labels, with and without an accelerator text: the accelerator widens the popup.
    ModifyMenu(options, kSound, MF_BYCOMMAND | MF_STRING, kSound, "&Sound\tCtrl+Shift+F12");
    // Random has no accelerator either, so the second measurement is of a popup without any.
    // Keeping Sound's id in the first ModifyMenu lets the second one find the item again.
    int with_accel = menus::LayOutPopup(options).width;
    ModifyMenu(options, kSound, MF_BYCOMMAND | MF_STRING, kSound, "&Sound");
    int without = menus::LayOutPopup(options).width;
    EXPECT_GT(with_accel, without + metrics_.popup_accel_gap);
}

TEST_F(MenuLayout, BreaksInAPopupStartColumnsAndABarBreakLeavesRoomForItsLine) {
    HMENU popup = CreatePopupMenu();
    AppendMenu(popup, MF_STRING, 1, "&A");
    AppendMenu(popup, MF_STRING, 2, "&B");
    AppendMenu(popup, MF_STRING | MF_MENUBREAK, 3, "&C wide text");
    AppendMenu(popup, MF_STRING, 4, "&D");
    AppendMenu(popup, MF_STRING, 5, "&E");
    AppendMenu(popup, MF_STRING | MF_MENUBARBREAK, 6, "&F");
    // The two breaks make three columns: A and B, then C to E, then F alone.
    menus::PopupLayout layout = menus::LayOutPopup(popup);
    ASSERT_EQ(layout.items.size(), 6u);
    const std::vector<RECT>& r = layout.items;
    const int frame = metrics_.popup_frame;
    EXPECT_EQ(r[0].left, frame);
    EXPECT_EQ(r[1].top, r[0].bottom);
    EXPECT_EQ(r[2].left, r[0].right);  // the second column starts at the top, right of the first
    EXPECT_EQ(r[2].top, frame);
    EXPECT_GT(r[2].right - r[2].left, r[0].right - r[0].left);  // as wide as its own texts
    EXPECT_EQ(r[4].top, r[3].bottom);
    // Only MF_MENUBARBREAK asks for a line; the plain break before C adds no entry here.
    ASSERT_EQ(layout.column_lines.size(), 1u);
    EXPECT_EQ(layout.column_lines[0], r[4].right);
    // The line takes one pixel: if E's right edge is 90, the line is at 90 and F starts at 91.
    EXPECT_EQ(r[5].left, r[4].right + 1);
    EXPECT_EQ(r[5].top, frame);
    EXPECT_EQ(layout.width, r[5].right + frame);
    EXPECT_EQ(layout.height, r[4].bottom + frame);  // the tallest column
    DestroyMenu(popup);
}

TEST_F(MenuLayout, AMenuTooBigForTheCoordinatesIsCutOffWithoutWrappingRound) {
    HMENU popup = CreatePopupMenu();
    // With rows of 9 pixels or more, 4000 items would reach at least 36000, past 32767 (0x7FFF),
    // the largest signed 16-bit coordinate.
    for (int i = 0; i < 4000; ++i) AppendMenu(popup, MF_STRING, UINT(i + 1), "&Item");
    menus::PopupLayout layout = menus::LayOutPopup(popup);
    ASSERT_EQ(layout.items.size(), 4000u);
    for (size_t i = 1; i < layout.items.size(); ++i) {
        // Equal values pass, since items beyond the limit may have no height left; a coordinate
        // that wrapped round would be smaller than the one before and fail.
        ASSERT_GE(layout.items[i].top, layout.items[i - 1].top) << "item " << i;
        ASSERT_GE(layout.items[i].bottom, layout.items[i].top) << "item " << i;
    }
    EXPECT_EQ(layout.height, 0x7FFF);
    DestroyMenu(popup);
}

// ---- Pixels of a painted bar ---------------------------------------------------------------------------------

class PaintedBar : public MenuLayout {
protected:
    // Paints the bar into a new bitmap and keeps the matching layout for Count and Corner. Call it
    // once in a test: a second call would overwrite the handles that TearDown has to release. A
    // hilite_pos of -1 selects no item by position.
    void Paint(int hilite_pos) {
        dc_ = CreateCompatibleDC(0);
        bitmap_ = CreateBitmap(kWidth, kHeight, 1, 32, nullptr);
        ASSERT_NE(dc_, 0);
        ASSERT_NE(bitmap_, 0);
        old_ = SelectObject(dc_, bitmap_);
        RECT all;
        SetRect(&all, 0, 0, kWidth, kHeight);
        // Black marks what was not painted: the strip of kTop rows above the bar has to keep it.
        FillRect(dc_, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
        SetRect(&bar_rect_, 0, kTop, kWidth, kTop + user::MenuBarHeight(bar_, kWidth));
        user::PaintMenuBar(bar_, dc_, bar_rect_, hilite_pos);
        layout_ = menus::LayOutBar(bar_, kWidth);
    }
    // An ASSERT can end Paint early, so the handles are tested first. The old bitmap goes back
    // into the DC before the new one is deleted, because a bitmap should not be deleted while it
    // is selected.
    void TearDown() override {
        if (dc_) {
            SelectObject(dc_, old_);
            DeleteDC(dc_);
        }
        if (bitmap_) DeleteObject(bitmap_);
        MenuLayout::TearDown();
    }
    // Counts the pixels of a colour inside item i.
    int Count(size_t i, COLORREF color) {
        RECT r = layout_.items[i];
        // The layout counts from the bar's top and the bitmap from kTop rows higher, so an item
        // with top 0 is read from row 5.
        OffsetRect(&r, 0, kTop);
        int n = 0;
        // Leaves out the item's bottom row, where the line under the bar lies; its pixels would be
        // counted too if the colours matched.
        for (int y = r.top; y < r.bottom - 1; ++y)
            for (int x = r.left; x < r.right; ++x) n += GetPixel(dc_, x, y) == color;
        return n;
    }
    COLORREF Corner(size_t i) { return GetPixel(dc_, layout_.items[i].left + 1, kTop + 1); }

    static constexpr int kWidth = 400, kHeight = 40, kTop = 5;
    HDC dc_ = 0;
    HBITMAP bitmap_ = 0;
    HGDIOBJ old_ = 0;
    RECT bar_rect_{};
    menus::BarLayout layout_;
};

TEST_F(PaintedBar, TheSelectedItemHasTheHighlightColoursAndTheOthersTheMenuColours) {
    // The selection comes from the position alone here; no item has MF_HILITE.
    Paint(1);
    const COLORREF menu = GetSysColor(COLOR_MENU), hilite = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(Corner(0), menu);
    EXPECT_EQ(Corner(1), hilite);
    EXPECT_EQ(Corner(2), menu);
    EXPECT_GT(Count(0, GetSysColor(COLOR_MENUTEXT)), 0);       // File's text
    EXPECT_GT(Count(1, GetSysColor(COLOR_HIGHLIGHTTEXT)), 0);  // Cards' text on the highlight
    EXPECT_EQ(Count(1, GetSysColor(COLOR_MENUTEXT)), 0);
    // The bar's last row is the line above the client area; nothing is painted above the bar.
    EXPECT_EQ(GetPixel(dc_, 200, bar_rect_.bottom - 1), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(GetPixel(dc_, 200, kTop - 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc_, layout_.items[2].right + 2, kTop + 2), menu);  // between Options and Help
}

TEST_F(PaintedBar, GrayedItemsShowGreyTextAndHiliteFlagsShowAsSelected) {
    EnableMenuItem(bar_, 2, MF_BYPOSITION | MF_GRAYED);
    EnableMenuItem(bar_, 1, MF_BYPOSITION | MF_DISABLED);  // disabled but not grayed: looks as usual
    HiliteMenuItem(0, bar_, 3, MF_BYPOSITION | MF_HILITE);
    // No position is selected, so Help's highlight can come only from its MF_HILITE flag.
    Paint(-1);
    EXPECT_GT(Count(2, GetSysColor(COLOR_GRAYTEXT)), 0);
    EXPECT_EQ(Count(2, GetSysColor(COLOR_MENUTEXT)), 0);
    EXPECT_GT(Count(1, GetSysColor(COLOR_MENUTEXT)), 0);
    EXPECT_EQ(Count(1, GetSysColor(COLOR_GRAYTEXT)), 0);
    EXPECT_EQ(Corner(3), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Corner(0), GetSysColor(COLOR_MENU));
}

}  // namespace
