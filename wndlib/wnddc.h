// Device contexts, paintings, brushes, pens and fonts. Each wrapper makes the call that obtains its
// handle and the call that gives it back; a destructor gives back only the device context or the
// painting, never a brush, pen or font (those are deleted explicitly within the paint that made them).
#pragma once

#include <cstring>

#include "win16.h"

class BASEDC_CLASS {
public:
    HDC hdc;

    BASEDC_CLASS() : hdc(0) {}

    void Sethdc(HDC handle) { hdc = handle; }
    HDC Gethdc() { return hdc; }

    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(hdc, x1, y1, x2, y2); }
    DWORD MoveTo(int x, int y) { return ::MoveTo(hdc, x, y); }
    BOOL LineTo(int x, int y) { return ::LineTo(hdc, x, y); }
    BOOL TextOut(int x, int y, LPCSTR text, int count) { return ::TextOut(hdc, x, y, text, count); }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(hdc, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(hdc, color); }
    int SetBkMode(int mode) { return ::SetBkMode(hdc, mode); }
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(hdc, object); }
};

// A device context that belongs to a window: from GetDC (Get/Release) or, in PAINT_CLASS, from a
// painting. rgb is the colour of the operations that take none.
class DC_CLASS : public BASEDC_CLASS {
public:
    HWND hwnd;
    COLORREF rgb;

    DC_CLASS() : hwnd(0), rgb(0) {}
    DC_CLASS(const DC_CLASS&) = delete;
    DC_CLASS& operator=(const DC_CLASS&) = delete;
    ~DC_CLASS() { Release(); }

    HDC Get(HWND window) {
        hwnd = window;
        hdc = GetDC(window);
        return hdc;
    }
    void Release() {
        if (hdc && hwnd) ReleaseDC(hwnd, hdc);
        hdc = 0;
    }
    HWND Gethwnd() { return hwnd; }
    void Sethwnd(HWND window) { hwnd = window; }
    COLORREF Getrgb() { return rgb; }
    void Setrgb(COLORREF color) { rgb = color; }
    void Setrgb(int r, int g, int b) { rgb = RGB(r, g, b); }
};

// A painting between BeginPaint and EndPaint. ps.hdc is nonzero exactly while a painting that Begin
// started has not been ended, so a device context from Get is never handed to EndPaint.
class PAINT_CLASS : public DC_CLASS {
public:
    PAINTSTRUCT ps;

    PAINT_CLASS() { std::memset(&ps, 0, sizeof(ps)); }
    PAINT_CLASS(const PAINT_CLASS&) = delete;
    PAINT_CLASS& operator=(const PAINT_CLASS&) = delete;
    ~PAINT_CLASS() {
        if (ps.hdc) End();
    }

    HDC Begin(HWND window) {
        if (ps.hdc) End();  // a painting still open is ended before the next begins
        hwnd = window;
        if (window) {
            hdc = BeginPaint(window, &ps);
            ps.hdc = hdc;
        }
        return hdc;
    }
    void End() {
        if (hwnd && ps.hdc) {
            EndPaint(hwnd, &ps);
            ps.hdc = 0;
            hdc = 0;
        }
        Release();  // a device context from Get goes back the way it came
        hwnd = 0;
    }
    using BASEDC_CLASS::Rectangle;
    // The rectangle to be painted, with the selected pen and brush.
    BOOL Rectangle() { return ::Rectangle(hdc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom); }
    const RECT& GetrcPaint() { return ps.rcPaint; }
};

// A brush: the one created, or while it is selected, the one it replaced. Select swaps the two.
class BRUSH_CLASS : public virtual PAINT_CLASS {
public:
    HBRUSH hbrush;

    BRUSH_CLASS() : hbrush(0) {}

    virtual HANDLE CreateSolid(COLORREF color) {
        hbrush = CreateSolidBrush(color);
        return hbrush;
    }
    virtual HANDLE CreateSolid(int r, int g, int b) { return CreateSolid(RGB(r, g, b)); }
    virtual HANDLE CreateSolid() { return CreateSolid(rgb); }
    virtual void SelectSolid(int r, int g, int b) {
        CreateSolid(r, g, b);
        Select();
    }
    virtual void SelectSolid(COLORREF color) {
        CreateSolid(color);
        Select();
    }
    void Select() { hbrush = ::SelectObject(hdc, hbrush); }
    void Delete() {
        if (hbrush) {
            DeleteObject(hbrush);
            hbrush = 0;
        }
    }
    HBRUSH Gethbrush() { return hbrush; }
};

// A solid pen one pixel wide, held as BRUSH_CLASS holds its brush.
class PEN_CLASS : public virtual PAINT_CLASS {
public:
    HPEN hpen;

    PEN_CLASS() : hpen(0) {}

    virtual HANDLE CreateSolid(COLORREF color) {
        hpen = CreatePen(PS_SOLID, 0, color);
        return hpen;
    }
    virtual HANDLE CreateSolid(int r, int g, int b) { return CreateSolid(RGB(r, g, b)); }
    virtual HANDLE CreateSolid() { return CreateSolid(rgb); }
    void Select() { hpen = ::SelectObject(hdc, hpen); }
    void Delete() {
        if (hpen) {
            DeleteObject(hpen);
            hpen = 0;
        }
    }
    HPEN Gethpen() { return hpen; }
};

// A brush and a pen on one device context. Its creation and selection override both parts, so a call
// through either view makes or selects both; the brush always goes first.
class BRUSHPEN_CLASS : public virtual PAINT_CLASS, public virtual BRUSH_CLASS, public virtual PEN_CLASS {
public:
    HANDLE CreateSolid(COLORREF color) override {
        hbrush = CreateSolidBrush(color);
        hpen = CreatePen(PS_SOLID, 0, color);
        return hbrush;
    }
    HANDLE CreateSolid(int r, int g, int b) override { return CreateSolid(RGB(r, g, b)); }
    HANDLE CreateSolid() override { return CreateSolid(rgb); }
    void SelectSolid(COLORREF color) override {
        CreateSolid(color);
        Select();
    }
    void SelectSolid(int r, int g, int b) override { SelectSolid(RGB(r, g, b)); }
    // A filled rectangle with an inside-frame border two units wide.
    void CreateRect(COLORREF color) {
        hbrush = CreateSolidBrush(color);
        hpen = CreatePen(PS_INSIDEFRAME, 2, color);
    }
    void Select() {
        BRUSH_CLASS::Select();
        PEN_CLASS::Select();
    }
    void Delete() {
        BRUSH_CLASS::Delete();
        PEN_CLASS::Delete();
    }
};

// A font made from logfont and selected into hdc; hfont keeps the font it replaced.
class FONT_CLASS : public virtual DC_CLASS {
public:
    LOGFONT logfont;
    HFONT hfont;

    FONT_CLASS() : hfont(0) {
        std::memset(&logfont, 0, sizeof(logfont));
        logfont.lfHeight = 12;
        logfont.lfWeight = FW_NORMAL;
        logfont.lfPitchAndFamily = 0x10;
        std::strcpy(logfont.lfFaceName, "HELV");
    }

    void SetlfHeight(int height) { logfont.lfHeight = int16_t(height); }
    void SetlfWeight(int weight) { logfont.lfWeight = int16_t(weight); }
    void SetlfItalic(int italic) { logfont.lfItalic = BYTE(italic); }
    void SetlfUnderline(int underline) { logfont.lfUnderline = BYTE(underline); }
    LOGFONT* Getlogfont() { return &logfont; }

    // Returns the created font, 0 when it could not be made (then nothing is selected).
    HFONT SelectCreate() {
        HFONT created = CreateFontIndirect(&logfont);
        if (created) hfont = ::SelectObject(hdc, created);
        return created;
    }
    void SelectDelete() {
        if (!hfont) return;
        DeleteObject(::SelectObject(hdc, hfont));
        hfont = 0;
    }
};

// The metrics of the font selected in hdc.
class TEXT_CLASS : public virtual DC_CLASS {
public:
    TEXTMETRIC tm;

    TEXT_CLASS() { std::memset(&tm, 0, sizeof(tm)); }

    using DC_CLASS::Get;
    BOOL Get() { return hdc ? GetTextMetrics(hdc, &tm) : FALSE; }
    int GetAveCharWidth() { return tm.tmAveCharWidth; }
    int GetHeight() { return tm.tmHeight; }
    int GetExternalLeading() { return tm.tmExternalLeading; }
};
