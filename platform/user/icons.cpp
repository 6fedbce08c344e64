// Icons, cursors, bitmaps and strings from the resources, and the system icons and cursors.
#include <cstring>
#include <map>

#include "gdi/surface.h"
#include "user/look/look.h"
#include "user/core.h"
#include "user/user_internal.h"
#include "win16/kernel.h"
#include "win16/resources.h"
#include "user/resource_lookup.h"

namespace user {

namespace {
// Loads icons, bitmaps and strings from resources and answers for icon and cursor handles.
// LoadIcon enters an icon in a shared map through NewIcon, either as a system id or as a copy of
// pixels, and DrawIcon and DestroyIcon find it there by handle. Cursors have no table: the handle
// itself encodes the shape, which SetCursor has decoded for the display driver. Bitmaps and
// strings are not kept here; each call builds or copies a new one for the caller.
struct Icon {
    LPCSTR system = nullptr;  // a system icon (IDI_...), drawn by the style painter
    gdi::Surface pixels;      // a program icon
};
std::map<HICON, Icon> icons;
// Icon handles run from 0x2000 to 0x2FFF, below the cursor handles, so the two kinds never
// overlap.
HICON next_icon = 0x2000;
HCURSOR current_cursor = 0;

constexpr HCURSOR kCursorBase = 0x3F00;  // system cursors: kCursorBase + 1 + shape

// Compared with the raw surface pixel, before its conversion to a COLORREF.
const uint32_t kTransparent = 0xFF00FF;

// A BMP file's bytes as a bitmap object; 0 for a damaged file.
HBITMAP BitmapFromBmp(const unsigned char* bytes, size_t size) {
    if (!bytes || size < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)) return 0;
    BITMAPFILEHEADER file;
    std::memcpy(&file, bytes, sizeof file);
    if (file.bfType != 0x4D42) return 0;  // "BM"
    size_t off = file.bfOffBits;
    // Keeps both subtractions below from wrapping: with a 14-byte file header, off 118 and size
    // 630 leave 104 bytes of header and palette and 512 of pixels.
    if (off <= sizeof(BITMAPFILEHEADER) || off > size) return 0;
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(bytes + sizeof(BITMAPFILEHEADER));
    return CreateDIBitmapChecked(0, info, off - sizeof(BITMAPFILEHEADER), bytes + off, size - off);
}

HICON NewIcon(Icon icon) {
    // One try for each handle in the range, so a full map ends in 0 instead of an endless loop.
    for (int tries = 0; tries < 0x1000; ++tries) {
        HICON h = next_icon++;
        if (next_icon >= 0x3000) next_icon = 0x2000;
        if (icons.count(h)) continue;
        icons[h] = std::move(icon);
        return h;
    }
    return 0;
}

using display::CursorShape;
struct SystemCursor {
    LPCSTR id;
    CursorShape shape;
} const kSystemCursors[] = {
    {IDC_ARROW, CursorShape::Arrow},   {IDC_IBEAM, CursorShape::IBeam},       {IDC_WAIT, CursorShape::Wait},
    {IDC_CROSS, CursorShape::Cross},   {IDC_UPARROW, CursorShape::Arrow},     {IDC_SIZE, CursorShape::SizeAll},
    {IDC_ICON, CursorShape::Arrow},    {IDC_SIZENWSE, CursorShape::SizeNWSE}, {IDC_SIZENESW, CursorShape::SizeNESW},
    {IDC_SIZEWE, CursorShape::SizeWE}, {IDC_SIZENS, CursorShape::SizeNS},
};
}  // namespace

display::CursorShape CursorShapeOf(HCURSOR cursor) {
    // Undoes LoadCursor's sum: 0x3F03 gives shape 2. The 9 is the number of shapes and must follow
    // the enum; any other handle, 0 included, falls back to the arrow.
    if (cursor > kCursorBase && cursor <= kCursorBase + 9) return display::CursorShape(cursor - kCursorBase - 1);
    return display::CursorShape::Arrow;
}

void ReleaseIcons() {
    icons.clear();
    // With 0 here, the next nonzero SetCursor reaches the driver even if the shape is the same as
    // before.
    current_cursor = 0;
}

}  // namespace user

using namespace user;

HICON LoadIcon(HINSTANCE inst, LPCSTR name) {
    if (!name) return 0;
    if (!inst) {
        static const LPCSTR kSystem[] = {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK};
        for (LPCSTR id : kSystem) {
            if (id != name) continue;
            // A system icon is entered once and its handle shared by later loads, which is why
            // DestroyIcon leaves it in place.
            for (auto& [h, icon] : icons) {
                if (icon.system == id) return h;
            }
            Icon icon;
            icon.system = id;
            return NewIcon(std::move(icon));
        }
        return 0;
    }
    const IMAGERESDEF* res = FindIconResource(name);
    if (!res) return 0;
    HBITMAP bitmap = BitmapFromBmp(res->bytes, res->size);
    if (!bitmap) return 0;
    Icon icon;
    // The pixels are copied, so the bitmap can go at once, also when the copy turns out empty.
    if (gdi::Surface* s = gdi::BitmapSurface(bitmap)) icon.pixels = *s;
    DeleteObject(bitmap);
    if (icon.pixels.width <= 0) return 0;
    return NewIcon(std::move(icon));
}

BOOL DestroyIcon(HICON icon) {
    auto it = icons.find(icon);
    if (it == icons.end()) return FALSE;
    if (!it->second.system) icons.erase(it);  // the system's icons stay
    return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    auto it = icons.find(icon);
    if (it == icons.end() || !hdc) return FALSE;
    if (it->second.system) {
        look::DrawSystemIcon(hdc, x, y, it->second.system);
        return TRUE;
    }
    const gdi::Surface& s = it->second.pixels;
    for (int j = 0; j < s.height; ++j) {
        for (int i = 0; i < s.width; ++i) {
            uint32_t p = s.At(i, j);
            if (p != kTransparent) SetPixel(hdc, x + i, y + j, gdi::ColorRefFromPixel(p));
        }
    }
    return TRUE;
}

HCURSOR LoadCursor(HINSTANCE inst, LPCSTR name) {
    if (inst || !name) return 0;  // the resources hold no cursors
    for (const SystemCursor& c : kSystemCursors) {
        // Ids with the same shape share a handle, as IDC_UPARROW and IDC_ICON do with IDC_ARROW.
        if (c.id == name) return HCURSOR(kCursorBase + 1 + int(c.shape));
    }
    return 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = current_cursor;
    if (cursor == old) return old;
    current_cursor = cursor;
    display::DisplayDriver* driver = display::Current();
    // Cursor 0 is remembered, but the driver is not told.
    if (cursor && driver && driver->set_cursor) driver->set_cursor(CursorShapeOf(cursor));
    return old;
}

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name) {
    const IMAGERESDEF* res = FindBitmapResource(name);
    return res ? BitmapFromBmp(res->bytes, res->size) : 0;
}

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    LPCSTR text = FindStringResource(id);
    if (!text) return 0;
    // Cuts the text to leave room for the final zero: "Cancel" with size 4 gives "Can" and returns
    // 3.
    size_t n = std::min(std::strlen(text), size_t(size) - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
    return int(n);
}
