// A Russian and a Japanese card list, made by the cards tool in their code pages, opened in Drillo
// under that code page by a name typed as an input method sends it, shown in the card list editor
// (each row the same pixels as the text drawn alone) and drilled.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "drill_fixture.h"
#include "gdi/surface.h"

namespace {

using drilltest::fs::path;

struct ListCase {
    const char* codepage;
    const char* file;                        // UTF-8, typed into File Open
    std::vector<std::string> fronts, backs;  // UTF-8
};

std::string InPage(UINT codepage, const std::string& utf8) {
    char bytes[64] = "";
    EXPECT_TRUE(Utf8ToCodePage(codepage, utf8.c_str(), bytes, sizeof bytes)) << utf8;
    return bytes;
}

// The pixels of each row of a list box that differ from its text drawn alone in the list's font on
// the list's colours.
int RowPixelsUnlikeTheirText(automation::Session& s, HWND list) {
    const int count = int(SendMessage(list, LB_GETCOUNT, 0, 0));
    RECT client;
    GetClientRect(list, &client);
    HDC screen = GetDC(list);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
    HGDIOBJ old_font = SelectObject(memory, HFONT(SendMessage(list, WM_GETFONT, 0, 0)));
    SetBkMode(memory, TRANSPARENT);
    int unlike = 0;
    for (int i = 1; i < count; ++i) {  // the first row is the selected one, in other colours
        RECT row;
        SendMessage(list, LB_GETITEMRECT, WPARAM(i), LPARAM(&row));
        if (row.bottom > client.bottom) break;
        char text[64] = "";
        SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
        FillRect(memory, &row, HBRUSH(GetStockObject(WHITE_BRUSH)));
        SetTextColor(memory, RGB(0, 0, 0));
        TextOut(memory, row.left + 2, row.top, text, lstrlen(text));
        for (int y = row.top; y < row.bottom; ++y)
            for (int x = row.left; x < row.right; ++x) {
                const COLORREF alone = GetPixel(memory, x, y);
                const uint32_t shown = s.ClientPixel(list, x, y);
                unlike += RGB((shown >> 16) & 0xFF, (shown >> 8) & 0xFF, shown & 0xFF) != alone;
            }
    }
    SelectObject(memory, old_font);
    SelectObject(memory, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(list, screen);
    return unlike;
}

TEST(CodePageLists, ImportedOpenedShownAndDrilledInTheirCodePage) {
    const ListCase cases[] = {
        {"1251",
         "\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xB0.crd",  // слова.crd
         {"\xD1\x81\xD0\xBB\xD0\xBE\xD0\xB2\xD0\xBE", "\xD0\xBA\xD0\xBE\xD1\x88\xD0\xBA\xD0\xB0",
          "\xD0\x81\xD0\xB6\xD0\xB8\xD0\xBA"},  // слово, кошка, Ёжик
         {"word", "cat", "hedgehog"}},
        {"932",
         "\xE5\x8D\x98\xE8\xAA\x9E.crd",  // 単語.crd
         {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", "\xE6\x9D\xB1\xE4\xBA\xAC",
          "\xE5\xAD\xA6\xE6\xA0\xA1"},  // 日本語 東京 学校
         {"\xE3\x81\xAB\xE3\x81\xBB\xE3\x82\x93\xE3\x81\x94", "\xE3\x81\xA8\xE3\x81\x86",
          "\xE3\x81\x8C\xE3\x81\xA3"}},  // にほんご とう がっ
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.codepage);
        const UINT page = UINT(std::atoi(c.codepage));
        const path dir = drilltest::FreshFolder(std::string("drillo-codepage-") + c.codepage);
        {
            std::ofstream tsv(dir / "in.tsv", std::ios::binary);
            for (size_t i = 0; i < c.fronts.size(); ++i) tsv << c.fronts[i] << "\t" << c.backs[i] << "\n";
        }
        const std::string command = std::string("'") + CARDS_TOOL + "' import '" + (dir / "in.tsv").string() +
                                    "' -o '" + (dir / c.file).string() + "' --codepage " + c.codepage +
                                    " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        card.Free();
        automation::Options options;
        options.workdir = dir.string();
        options.settings = {std::string("codepage=") + c.codepage};
        automation::Session s(WinMain, DrilloResources(), options);
        s.Press(VK_ESCAPE);  // the About box
        HWND main = 0;
        for (HWND hwnd : user::TopLevelWindows())
            if (GetMenu(hwnd) && IsWindowVisible(hwnd)) main = hwnd;
        ASSERT_NE(main, 0);
        s.ChooseMenu(main, {"File", "Open..."});
        HWND open = s.Window("File Open");
        s.TypeText(c.file);
        s.Press(VK_RETURN);
        ASSERT_FALSE(IsWindow(open)) << "the list's name did not open it";

        s.Ctrl('E');
        HWND edit = s.Window("Cards Edit");
        HWND list = s.Control(edit, IDD_CARDLIST);
        EXPECT_EQ(s.Items(list), c.fronts);  // the harness reads them back in UTF-8
        char first[32] = "";
        SendMessage(list, LB_GETTEXT, 0, LPARAM(first));
        EXPECT_EQ(first, InPage(page, c.fronts[0])) << "the list holds the code page's bytes";
        EXPECT_EQ(RowPixelsUnlikeTheirText(s, list), 0);
        s.Screenshot((drilltest::fs::temp_directory_path() / (std::string("drillo-cards-edit-") + c.codepage + ".png"))
                         .string());
        s.Press(VK_ESCAPE);

        // The drill shows the first card's front in its colour (dark blue) on the card.
        global.Setrandom(0);
        s.Ctrl('R');
        HWND flash = s.ActiveWindow();
        ASSERT_NE(flash, main);
        RECT area;
        GetClientRect(flash, &area);
        int ink = 0;
        const uint32_t blue = gdi::PixelFromColorRef(RGB(0, 0, 128));
        for (int y = 0; y < area.bottom; ++y)
            for (int x = 0; x < area.right; ++x) ink += s.ClientPixel(flash, x, y) == blue;
        EXPECT_GT(ink, 300) << "the front text is drawn";
        s.Screenshot(
            (drilltest::fs::temp_directory_path() / (std::string("drillo-drill-") + c.codepage + ".png")).string());
        s.Press(VK_ESCAPE);
        card.Free();
        drilltest::fs::remove_all(dir);
    }
}

}  // namespace
