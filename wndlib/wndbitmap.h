// A bitmap selected into a memory device context and drawn onto the object's device context.
#pragma once

#include <cstring>

#include "wnddc.h"

class BITMAP_CLASS : public PAINT_CLASS {
public:
    HBITMAP hbm;  // the bitmap to draw; while selected into hdcmem, the bitmap it replaced there
    BITMAP bm;
    HDC hdcmem;
    DWORD style;  // raster operation of every blit
    BYTE flag;    // nonzero: Cleanup deletes the bitmap

    BITMAP_CLASS() : hbm(0), hdcmem(0), style(SRCCOPY), flag(0), selected(0) { std::memset(&bm, 0, sizeof(bm)); }
    // Begins painting the window.
    explicit BITMAP_CLASS(HWND window) : BITMAP_CLASS() { Begin(window); }
    BITMAP_CLASS(const BITMAP_CLASS&) = delete;
    BITMAP_CLASS& operator=(const BITMAP_CLASS&) = delete;
    ~BITMAP_CLASS() { Cleanup(); }

    // A bitmap still selected goes back to the program first, so the memory context's own is never lost.
    void Setbitmap(HBITMAP bitmap) {
        Unselect();
        hbm = bitmap;
    }
    void Setstyle(DWORD rop) { style = rop; }
    void Setflag(int value) { flag = BYTE(value); }
    int16_t Getwidth() { return bm.bmWidth; }
    int16_t Getheight() { return bm.bmHeight; }

    void Setup(HBITMAP bitmap) {
        Setbitmap(bitmap);
        Setup();
    }
    void Setup() {
        if (!hdcmem) hdcmem = CreateCompatibleDC(hdc);
        if (hbm && hdcmem && !selected) {
            GetObject(hbm, sizeof(bm), &bm);
            const HBITMAP previous = ::SelectObject(hdcmem, hbm);
            if (previous) {
                hbm = previous;
                selected = 1;
            }
        }
    }
    BOOL Stretch(int x, int y, int w, int h) { return Stretch(x, y, w, h, 0, 0, bm.bmWidth, bm.bmHeight); }
    BOOL Stretch(int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
        return StretchBlt(hdc, x, y, w, h, hdcmem, sx, sy, sw, sh, style);
    }
    virtual BOOL Draw(int16_t x, int16_t y) { return BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, hdcmem, 0, 0, style); }
    virtual BOOL Draw() { return Draw(0, 0); }

    // Puts the program's bitmap back in hbm, deletes the memory device context and, when the object
    // owns it, the bitmap.
    void Cleanup() {
        Unselect();
        if (hdcmem) {
            DeleteDC(hdcmem);
            hdcmem = 0;
        }
        if (flag && hbm) DeleteObject(hbm);
        hbm = 0;
    }

private:
    void Unselect() {
        if (selected) {
            hbm = ::SelectObject(hdcmem, hbm);
            selected = 0;
        }
    }

    BYTE selected;  // hbm currently holds the bitmap that was in hdcmem before ours
};
