// Pens, brushes, font objects, stock objects, DeleteObject and GetObject.
#include "gdi/objects.h"

#include <cstring>

#include "gdi/text_bridge.h"

namespace gdi {

namespace {
// Indexed by the stock object numbers. SYSTEM_FIXED_FONT lies one past DEFAULT_PALETTE, hence the
// size; slots that are not filled stay 0, which GetStockObject passes on as failure.
HGDIOBJ stock[DEFAULT_PALETTE + 2] = {};
// Also tells EnsureStockObjects whether its work is done.
HBITMAP default_bitmap = 0;

// The mark makes DeleteObject leave the object alone, so these handles stay valid however often a
// program deletes them.
HANDLE AddStock(std::unique_ptr<Object> o) {
    o->stock = true;
    return AddObject(std::move(o));
}

HANDLE StockBrush(UINT style, COLORREF color) {
    auto b = std::make_unique<BrushObject>();
    b->brush.lbStyle = style;
    b->brush.lbColor = color;
    return AddStock(std::move(b));
}

HANDLE StockPen(UINT style, COLORREF color) {
    auto p = std::make_unique<PenObject>();
    p->pen.lopnStyle = style;
    p->pen.lopnColor = color;
    return AddStock(std::move(p));
}

HANDLE StockFont(const char* face, int height, int weight, BYTE charset, BYTE pitch_family) {
    auto f = std::make_unique<FontObject>();
    f->font.lfHeight = int16_t(height);
    f->font.lfWeight = int16_t(weight);
    f->font.lfCharSet = charset;
    f->font.lfPitchAndFamily = pitch_family;
    // Copies at most LF_FACESIZE - 1 characters; the zeroed LOGFONT supplies the terminator.
    std::strncpy(f->font.lfFaceName, face, LF_FACESIZE - 1);
    return AddStock(std::move(f));
}

template <class T>
int CopyOut(const T& value, int size, void* buffer) {
    // A null buffer asks for the size needed, whatever size was passed. Otherwise the result is
    // the number of bytes copied, and a buffer smaller than the structure gets just its first
    // bytes.
    if (!buffer) return int(sizeof(T));
    if (size <= 0) return 0;
    int n = size < int(sizeof(T)) ? size : int(sizeof(T));
    std::memcpy(buffer, &value, size_t(n));
    return n;
}
}  // namespace

void EnsureStockObjects() {
    if (default_bitmap) return;
    auto bm = std::make_unique<BitmapObject>();
    bm->mono = true;
    bm->pixels.Resize(1, 1, 0);
    default_bitmap = AddStock(std::move(bm));

    stock[WHITE_BRUSH] = StockBrush(BS_SOLID, RGB(255, 255, 255));
    stock[LTGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(192, 192, 192));
    stock[GRAY_BRUSH] = StockBrush(BS_SOLID, RGB(128, 128, 128));
    stock[DKGRAY_BRUSH] = StockBrush(BS_SOLID, RGB(64, 64, 64));
    stock[BLACK_BRUSH] = StockBrush(BS_SOLID, RGB(0, 0, 0));
    stock[NULL_BRUSH] = StockBrush(BS_NULL, 0);
    stock[WHITE_PEN] = StockPen(PS_SOLID, RGB(255, 255, 255));
    stock[BLACK_PEN] = StockPen(PS_SOLID, RGB(0, 0, 0));
    stock[NULL_PEN] = StockPen(PS_NULL, 0);
    const BYTE fixed = FIXED_PITCH | FF_MODERN;
    stock[OEM_FIXED_FONT] = StockFont("Courier", 12, FW_NORMAL, OEM_CHARSET, fixed);
    stock[ANSI_FIXED_FONT] = StockFont("Courier", 13, FW_NORMAL, ANSI_CHARSET, fixed);
    stock[ANSI_VAR_FONT] = StockFont("Helv", 13, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS);
    stock[SYSTEM_FONT] = StockFont("System", 16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS);
    // Both numbers give the same handle, so there is one object behind them.
    stock[DEVICE_DEFAULT_FONT] = stock[SYSTEM_FONT];
    stock[SYSTEM_FIXED_FONT] = StockFont("Courier", 16, FW_NORMAL, ANSI_CHARSET, fixed);
}

HBITMAP DefaultBitmap() {
    EnsureStockObjects();
    return default_bitmap;
}

HFONT NewFontObject(const LOGFONT& lf) {
    auto f = std::make_unique<FontObject>();
    f->font = lf;
    // A caller's name may fill the whole array, so the last byte is forced to zero before the name
    // is used as a string.
    f->font.lfFaceName[LF_FACESIZE - 1] = 0;
    return AddObject(std::move(f));
}

bool GetFontObject(HFONT font, LOGFONT* lf) {
    // A DC may still draw with a font whose deletion waits for it to be deselected.
    auto* f = FindHeldAs<FontObject>(font, Kind::Font);
    if (!f) return false;
    // With a null lf the call only tests whether the handle is a font.
    if (lf) *lf = f->font;
    return true;
}

}  // namespace gdi

using namespace gdi;

HGDIOBJ GetStockObject(int index) {
    EnsureStockObjects();
    if (index < 0 || index > SYSTEM_FIXED_FONT) return 0;
    return stock[index];
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // The width is stored in 16 signed bits, so anything above 32767 is refused rather than cut.
    if (style < PS_SOLID || style > PS_INSIDEFRAME || width < 0 || width > 32767) return 0;
    auto p = std::make_unique<PenObject>();
    p->pen.lopnStyle = UINT(style);
    p->pen.lopnWidth = {int16_t(width), 0};
    p->pen.lopnColor = color;
    return AddObject(std::move(p));
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
    if (!lp) return 0;
    // Goes through CreatePen for its range checks; the y part of the width is not used.
    return CreatePen(lp->lopnStyle, lp->lopnWidth.x, lp->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto b = std::make_unique<BrushObject>();
    b->brush.lbStyle = BS_SOLID;
    b->brush.lbColor = color;
    return AddObject(std::move(b));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    // Only the six hatches that HatchMarks can draw are let through.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
    auto b = std::make_unique<BrushObject>();
    b->brush.lbStyle = BS_HATCHED;
    b->brush.lbColor = color;
    b->brush.lbHatch = int16_t(hatch);
    return AddObject(std::move(b));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    BitmapObject* bm = FindBitmap(bitmap);
    // An empty bitmap is refused here because its width and height are divisors below.
    if (!bm || bm->pixels.width <= 0 || bm->pixels.height <= 0) return 0;
    auto b = std::make_unique<BrushObject>();
    b->brush.lbStyle = BS_PATTERN;
    // As in a LOGBRUSH from a program, lbHatch carries the bitmap handle for a pattern brush.
    // Drawing uses the copied pixels, so the bitmap may be deleted once the brush exists.
    b->brush.lbHatch = int16_t(bitmap);
    b->pattern_mono = bm->mono;
    // A bitmap smaller than 8x8 repeats within the pattern.
    for (int y = 0; y < 8; ++y) {
        // A bitmap 3 pixels wide fills the columns with 0, 1, 2, 0, 1, 2, 0, 1, and that row of 8
        // is what repeats when drawing. Of a larger bitmap only the top-left 8x8 pixels are taken.
        for (int x = 0; x < 8; ++x) b->pattern[y * 8 + x] = bm->pixels.At(x % bm->pixels.width, y % bm->pixels.height);
    }
    return AddObject(std::move(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
    if (!lb) return 0;
    switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    // This is the shared stock brush, not a new one; deleting it later is ignored like any other
    // stock object.
    case BS_NULL: return GetStockObject(NULL_BRUSH);
    case BS_HATCHED: return CreateHatchBrush(lb->lbHatch, lb->lbColor);
    case BS_PATTERN: return CreatePatternBrush(HBITMAP(lb->lbHatch));
    default: return 0;
    }
}

// Deleting twice fails the second time even while a DC still holds the object, because FindObject
// does not find one that awaits deletion. Device contexts are refused here.
BOOL DeleteObject(HGDIOBJ obj) {
    Object* o = FindObject(obj);
    if (!o || o->kind == Kind::Dc) return FALSE;
    // Stock objects outlive every request to delete them; the request is simply ignored.
    if (o->stock) return TRUE;
    if (o->refs > 0) {
        // From now on only FindHeld finds the object, so DCs can go on drawing with it until the
        // last Release frees it.
        o->delete_pending = true;
        return TRUE;
    }
    FreeObject(obj);
    return TRUE;
}

int GetObject(HGDIOBJ obj, int size, void* buffer) {
    Object* o = FindObject(obj);
    if (!o) return 0;
    switch (o->kind) {
    case Kind::Pen: return CopyOut(static_cast<PenObject*>(o)->pen, size, buffer);
    case Kind::Brush: return CopyOut(static_cast<BrushObject*>(o)->brush, size, buffer);
    case Kind::Font: return CopyOut(static_cast<FontObject*>(o)->font, size, buffer);
    case Kind::Bitmap: {
        auto* b = static_cast<BitmapObject*>(o);
        BITMAP bm{};
        bm.bmWidth = int16_t(b->pixels.width);
        bm.bmHeight = int16_t(b->pixels.height);
        // Monochrome rows are padded to whole 16-bit words: 16 pixels take 31 / 16 * 2 = 2 bytes
        // and 17 take 32 / 16 * 2 = 4. Colour rows use 4 bytes a pixel.
        bm.bmWidthBytes = int16_t(b->mono ? (b->pixels.width + 15) / 16 * 2 : b->pixels.width * 4);
        bm.bmPlanes = 1;
        bm.bmBitsPixel = b->mono ? 1 : 32;
        return CopyOut(bm, size, buffer);
    }
    // Regions and device contexts have no structure to copy out, so they give 0.
    default: return 0;
    }
}

// The result only tells whether the handle is a brush that is not awaiting deletion.
BOOL UnrealizeObject(HGDIOBJ obj) {
    // Brush patterns are aligned to each DC's device origin when drawn, so there is nothing to reset.
    return FindBrush(obj) ? TRUE : FALSE;
}
