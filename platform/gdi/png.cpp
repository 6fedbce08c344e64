// Screenshots as PNG files (libpng).
#include <png.h>

#include <string>
#include <vector>

#include "gdi/dc.h"
#include "kernel/safe_replace.h"

namespace gdi {

namespace {
struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string bytes;
    ~PngWriter() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

void Append(png_structp png, png_bytep data, png_size_t size) {
    static_cast<PngWriter*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<const char*>(data), size);
}

void Flush(png_structp) {}
}  // namespace

// The picture is made in memory and then replaces the file whole, so a reader never sees half a
// picture and a failed save leaves the old one.
bool SavePng(const Surface& surface, const char* hostpath, const RECT* area) {
    if (!hostpath) return false;
    Box box{0, 0, surface.width, surface.height};
    if (area) box = Intersect(box, BoxOfRect(*area));
    if (box.Empty()) return false;
    const int width = box.right - box.left, height = box.bottom - box.top;
    std::vector<png_byte> rgb(size_t(width) * 3);

    PngWriter w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!w.png) return false;
    w.info = png_create_info_struct(w.png);
    if (!w.info) return false;
    // libpng reports errors by jumping back here; nothing above holds anything the jump would skip.
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_set_write_fn(w.png, &w, Append, Flush);
    png_set_IHDR(w.png, w.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    for (int y = box.top; y < box.bottom; ++y) {
        const uint32_t* row = surface.Row(y) + box.left;
        for (int x = 0; x < width; ++x) {
            rgb[size_t(x) * 3] = png_byte(row[x] >> 16);
            rgb[size_t(x) * 3 + 1] = png_byte(row[x] >> 8);
            rgb[size_t(x) * 3 + 2] = png_byte(row[x]);
        }
        png_write_row(w.png, rgb.data());
    }
    png_write_end(w.png, nullptr);
    return kernel::ReplaceHostFile(hostpath, w.bytes);
}

}  // namespace gdi

using namespace gdi;

BOOL SaveDCAsPng(HDC hdc, const char* hostpath) {
    DeviceContext* dc = FindDc(hdc);
    Surface* s = dc ? TargetSurface(dc) : nullptr;
    if (!s) return FALSE;
    // A window DC shows the part of the surface it may draw on; the others show their whole surface.
    RECT area = RectOfBox(dc->dc_kind == DcKind::Surface ? BoundsOf(dc->area) : Box{0, 0, s->width, s->height});
    return SavePng(*s, hostpath, &area) ? TRUE : FALSE;
}
