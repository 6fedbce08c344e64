// A card face: the side's text as large as the card's width allows, in the card's colour, and the
// side's bitmap stretched over the card, or over its lower half when the side has a text too.
#include "drilloc.h"
#include "drillod.h"
#include "drillof.h"
#include "drillog.h"
#include "wndclass.h"

namespace {

const int kTextHeight = 32;  // the height the text is measured at before it is scaled

// Colour indexes above 15 come only from a damaged file; they draw black.
COLORREF CardColor(BYTE index) { return index < 16 ? cardcolors[index] : RGB(0, 0, 0); }

// The side's bitmap stretched over rect, loaded from its file for this paint only.
void PaintBitmap(BITMAP_CLASS& paint, LPCSTR name, const RECT& rect) {
    char file[OFS_MAXPATHNAME];
    CardFilePath(name, file, sizeof file);
    HBITMAP bitmap = global.OpenBitmap(paint.Gethdc(), file);
    if (!bitmap) return;
    paint.Setup(bitmap);
    paint.Stretch(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    paint.Cleanup();
    DeleteObject(bitmap);
}

// The text in a font scaled so that the text and two more characters fill the card's width.
void PaintText(HDC hdc, LPCSTR text, const RECT& area, BOOL italic, COLORREF color) {
    SetBkMode(hdc, TRANSPARENT);
    FONT_CLASS font;
    font.Sethdc(hdc);
    font.SetlfWeight(FW_BOLD);
    font.SetlfHeight(kTextHeight);
    font.SetlfItalic(italic);
    TEXT_CLASS metrics;
    metrics.Sethdc(hdc);
    font.SelectCreate();
    metrics.Get();
    font.SelectDelete();

    const int needed = (lstrlen(text) + 2) * metrics.GetAveCharWidth();
    const float factor = needed > 0 ? float(area.right) / float(needed) : 1.0f;
    const int height = int(float(kTextHeight) * factor);
    font.SetlfHeight(height);
    font.SelectCreate();
    SetTextColor(hdc, color);
    RECT rect = area;
    rect.top = int16_t((area.top + area.bottom - height) / 2);
    rect.bottom = int16_t(rect.top + height);
    DrawText(hdc, text, -1, &rect, DT_CENTER | DT_VCENTER);
    font.SelectDelete();
}

}  // namespace

void GLOBAL_CLASS::PaintCard(HWND hwnd, int side) {
    BITMAP_CLASS paint(hwnd);
    RECT area;
    GetClientRect(hwnd, &area);
    if (ShowsAnswerButtons(side)) {
        // The card ends 8 pixels above the answer buttons' upper row.
        RECT button, dialog;
        GetWindowRect(GetDlgItem(hwnd, setup.buttons > 2 ? IDD_ANSWER + 2 : IDD_ANSWER), &button);
        GetWindowRect(hwnd, &dialog);
        area.bottom = int16_t(button.top - dialog.top - 8);
    }

    card.LockUp();
    char text[21];
    char bitmap[13] = "";
    lstrcpyn(text, side ? card.Getbacktext() : card.Getfronttext(), sizeof text);
    const BYTE flags = side ? setup.backflag : setup.frontflag;
    if (setup.simple == 0 && (flags & 2))
        lstrcpyn(bitmap, side ? card.Getbackbmp() : card.Getfrontbmp(), sizeof bitmap);

    if (bitmap[0]) {
        RECT picture = area;
        if (text[0]) {
            picture.top = int16_t(picture.bottom / 2);
            area.bottom = int16_t(area.bottom / 2);
        }
        PaintBitmap(paint, bitmap, picture);
    }
    if (text[0]) {
        const BYTE own = side ? card.Getbackflag() : card.Getfrontflag();
        const BOOL italic = setup.simple == 0 && (flags & 1) && (own & 1);
        PaintText(paint.Gethdc(), text, area, italic, CardColor(side ? card.Getbackcolor() : card.Getfrontcolor()));
    }
    card.LockDown();
}
