// GDI: device contexts, drawing objects, drawing, text, bitmaps.
#pragma once

#include "types.h"

// ---- Structures -------------------------------------------------------------------------------------
#define LF_FACESIZE 32
// Five 16-bit fields, eight bytes and the 32-byte name make 50 bytes with no padding. Adding or
// widening a field changes the size that callers pass to GetObject.
struct LOGFONT {
    int16_t lfHeight;
    int16_t lfWidth;
    int16_t lfEscapement;
    int16_t lfOrientation;
    int16_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // The terminating NUL has to fit as well, which leaves 31 bytes for the name.
    char lfFaceName[LF_FACESIZE];
};
typedef LOGFONT* LPLOGFONT;

struct LOGPEN {
    UINT lopnStyle;
    // A POINT although a pen has one width: x holds it and y is not used.
    POINT lopnWidth;
    COLORREF lopnColor;
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // An HS_ value, which has a meaning only with BS_HATCHED.
    int16_t lbHatch;
};

struct BITMAP {
    int16_t bmType;
    int16_t bmWidth;
    int16_t bmHeight;
    // Bytes in one row of one plane, rounded up to a whole 16-bit word: 17 pixels at 1 bit need 3
    // bytes and so take 4.
    int16_t bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    // A host pointer, so the size of this struct depends on the build and it cannot be read from
    // or written to a file as it stands.
    void* bmBits;
};
typedef BITMAP* LPBITMAP;

struct TEXTMETRIC {
    // The cell height, ascent plus descent. RunBox uses it as the height of the box, and the
    // extent functions return it as the height of the text.
    int16_t tmHeight;
    // The distance from the top of the cell to the baseline; DrawRun places glyphs and lines from
    // it.
    int16_t tmAscent;
    int16_t tmDescent;
    int16_t tmInternalLeading;
    int16_t tmExternalLeading;
    // Also sets the default tab distance, eight times this value.
    int16_t tmAveCharWidth;
    int16_t tmMaxCharWidth;
    int16_t tmWeight;
    BYTE tmItalic;
    // Nonzero makes DrawRun rule a line under the whole run, apart from any prefix underlines;
    // tmStruckOut does the same for the strike-out line.
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int16_t tmOverhang;
    int16_t tmDigitizedAspectX;
    int16_t tmDigitizedAspectY;
};
typedef TEXTMETRIC* LPTEXTMETRIC;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    // The part that needs repainting, in client coordinates.
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// Bitmap file and device-independent bitmap structures keep their file layout.
#pragma pack(push, 1)
struct BITMAPFILEHEADER {
    // The characters "BM", which read as a little-endian word are 0x4D42.
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    // Counted from the start of the file. With a full table of 256 colours the bits can begin at
    // 14 + 40 + 256 * 4 = 1078.
    DWORD bfOffBits;
};
struct BITMAPINFOHEADER {
    // The size of this header, 40. The colour table is found by adding it to the header's address,
    // so it must be set before the header is used.
    DWORD biSize;
    LONG biWidth;
    // Positive when the bottom row is stored first, negative when the top row is; take the
    // absolute value before computing sizes.
    LONG biHeight;
    WORD biPlanes;
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 15 bytes and take 16.
    WORD biBitCount;
    DWORD biCompression;
    // May be 0 for BI_RGB, where the size follows from the width, height and bit count.
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // At 8 bits or fewer, 0 stands for a full table: 16 entries at 4 bits, 256 at 8.
    DWORD biClrUsed;
    DWORD biClrImportant;
};
// Blue comes first, the reverse of a COLORREF, which has red in its lowest byte. Copying one to
// the other as a whole swaps red and blue.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Declared with one entry but followed by as many as the bitmap has. sizeof(BITMAPINFO) is
    // therefore only 44, while a 16-colour header needs 40 + 16 * 4 = 104 bytes.
    RGBQUAD bmiColors[1];
};
#pragma pack(pop)
// Without the packing, bfSize would move to offset 4 and the struct would grow to 16 bytes, so
// headers read straight from a file would be misread.
static_assert(sizeof(BITMAPFILEHEADER) == 14, "file header layout");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "info header layout");
static_assert(sizeof(RGBQUAD) == 4, "colour table entry layout");
typedef BITMAPINFO* LPBITMAPINFO;
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;

#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
// Three DWORD colour masks follow the header where a colour table would otherwise start.
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
// The colour table then holds 16-bit palette indexes instead of RGBQUAD entries, so it is half as
// long.
#define DIB_PAL_COLORS 1
// Without this flag CreateDIBitmap makes the bitmap but does not fill it from the bits.
#define CBM_INIT 0x00000004u

// ---- Constants -------------------------------------------------------------------------------------
// Pen styles
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

// Brush styles and hatches
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

// Object types of GetObject's callers
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_FONT 6
#define OBJ_BITMAP 7

// Background modes
#define TRANSPARENT 1
// DrawRun fills the cell only when the mode equals this value; with any other it leaves the
// background as it was.
#define OPAQUE 2

// Raster operations
#define SRCCOPY 0x00CC0020u
// Bits 16 to 23 are the result table of the operation, with the pattern as 0xF0, the source as
// 0xCC and the destination as 0xAA. SRCPAINT has 0xCC | 0xAA = 0xEE, SRCAND 0xCC & 0xAA = 0x88 and
// PATINVERT 0xF0 ^ 0xAA = 0x5A.
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// Binary raster operations (SetROP2)
#define R2_BLACK 1
// Each value less one is a 4-bit result table with the pen as 1100 and the destination as 1010.
// R2_XORPEN is 7, and 6 is 0110, their exclusive or; R2_COPYPEN is 13, and 12 is 1100, the pen
// itself.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Font weights, charsets, pitch and family
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
// The family sits in the high four bits and the pitch in the low ones, so they are combined with
// an or: FF_SWISS | VARIABLE_PITCH is 0x22.
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
// TEXTMETRIC's tmPitchAndFamily low bits. TMPF_FIXED_PITCH is set for a variable-pitch font.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// DrawText
#define DT_TOP 0x0000
// Zero, like DT_TOP, so it cannot be tested with an and; left and top are what remains when the
// other alignment bits are clear.
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
// BreakDrawTextLines ignores it when DT_SINGLELINE is also set, so 0x0030 gives one unwrapped
// line.
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT 0x0400
// Every "&" is then kept as an ordinary character and no character is marked for an underline.
#define DT_NOPREFIX 0x0800
#define DT_INTERNAL 0x1000

// Text alignment
#define TA_NOUPDATECP 0
// The text functions then ignore their x and y, start at the current position and move it on by
// the run's width as the alignment asks.
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

// Region results
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// The only mode here whose result depends on the order of the sources: src1 without the part that
// src2 covers.
#define RGN_DIFF 4
#define RGN_COPY 5

// An RGB colour has a zero high byte, so this value cannot be mistaken for one.
#define CLR_INVALID 0xFFFFFFFFu

// GetDeviceCaps indexes
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
// Pixels per logical inch, used to turn point sizes into pixels: 10 points at 96 per inch are 10 *
// 96 / 72, about 13.
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
// A result of the TECHNOLOGY index and not a DrawText flag, although it has the same prefix and
// the same value as DT_CENTER.
#define DT_RASDISPLAY 1
// The RC_ values are bits of the RASTERCAPS result, so each is tested with an and.
#define RC_BITBLT 0x0001
#define RC_BITMAP64 0x0008
#define RC_DI_BITMAP 0x0080
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800

// ---- Device contexts -----------------------------------------------------------------------------------
HDC CreateCompatibleDC(HDC hdc);  // hdc 0: compatible with the screen
BOOL DeleteDC(HDC hdc);
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init);  // "DISPLAY": the screen
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);  // saved < 0: relative to the newest
// Returns the object it replaces. Keep that handle and select it back before deleting the new
// object or the DC.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
HGDIOBJ GetStockObject(int index);
// The object must not be selected into a DC at the time.
BOOL DeleteObject(HGDIOBJ obj);
int GetObject(HGDIOBJ obj, int size, void* buffer);
BOOL UnrealizeObject(HGDIOBJ obj);
int GetDeviceCaps(HDC hdc, int index);

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
DWORD SetWindowOrg(HDC hdc, int x, int y);
DWORD GetWindowOrg(HDC hdc);
DWORD SetViewportOrg(HDC hdc, int x, int y);
DWORD GetViewportOrg(HDC hdc);
DWORD MoveTo(HDC hdc, int x, int y);  // returns the old position, x low word
DWORD GetCurrentPosition(HDC hdc);

// Clipping
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, RECT* rect);
BOOL PtVisible(HDC hdc, int x, int y);
int SelectClipRgn(HDC hdc, HRGN rgn);

// ---- Objects ----------------------------------------------------------------------------------------------
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HFONT CreateFontIndirect(const LOGFONT* lf);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeout, BYTE charset, BYTE outprecision, BYTE clipprecision, BYTE quality, BYTE pitchandfamily,
                 LPCSTR face);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsperpixel, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bm);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);

// Regions
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// dest must already be a region; its old contents are replaced by the result.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL PtInRegion(HRGN rgn, int x, int y);
int GetRgnBox(HRGN rgn, RECT* rect);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);

// ---- Drawing -------------------------------------------------------------------------------------------------
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
// Joins the last point back to the first, unlike Polyline: 4 points give 4 sides here and 3 lines
// there.
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF GetNearestColor(HDC hdc, COLORREF color);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC hdc, const RECT* rect);
// Drawn by exclusive or, so a second call with the same rectangle removes it.
void DrawFocusRect(HDC hdc, const RECT* rect);
// Has no source DC, so only operations that do not read a source fit, such as PATCOPY, PATINVERT,
// DSTINVERT, BLACKNESS and WHITENESS.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, int swidth, int sheight,
                DWORD rop);

// ---- Text ----------------------------------------------------------------------------------------------------
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int16_t* dx);
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format);
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count);  // width low word, height high word
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm);
int GetTextFace(HDC hdc, int size, LPSTR face);
BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int16_t* widths);
DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int ntabs, const int16_t* tabs);
LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int ntabs, const int16_t* tabs, int origin);
// proc, when not 0, is a GRAYSTRINGPROC that draws what is greyed; otherwise data is the string.
typedef BOOL (*GRAYSTRINGPROC)(HDC hdc, LPARAM data, int count);
BOOL GrayString(HDC hdc, HBRUSH brush, FARPROC proc, LPARAM data, int count, int x, int y, int width, int height);

// ---- Device-independent bitmaps ----------------------------------------------------------------------------
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int SetDIBitsToDevice(HDC hdc, int x, int y, int width, int height, int sx, int sy, UINT start, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage);
// The same conversion with the sizes of the memory it may read: the colour table and the pixel bits
// are never read past info_size and bits_size bytes. Absurd sizes are refused (0).
HBITMAP CreateDIBitmapChecked(HDC hdc, const BITMAPINFO* info, size_t info_size, const void* bits, size_t bits_size);

// ---- Rectangles (GDI helpers that USER also offers in Windows) -----------------------------------------------
void SetRect(RECT* r, int left, int top, int right, int bottom);
void SetRectEmpty(RECT* r);
void CopyRect(RECT* dst, const RECT* src);
BOOL IsRectEmpty(const RECT* r);
// The right and bottom edges lie outside: a rectangle from 0, 0 to 10, 10 contains (9, 9) but not
// (10, 10).
BOOL PtInRect(const RECT* r, POINT pt);
void OffsetRect(RECT* r, int dx, int dy);
// Moves both opposite sides, so the width changes by twice dx: 10 wide with dx 3 becomes 16.
// Negative amounts shrink it.
void InflateRect(RECT* r, int dx, int dy);
BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);

// ---- Screenshots ---------------------------------------------------------------------------------------------
// Saves what a DC shows (the whole bitmap of a memory DC, the area of a window DC) as a PNG file.
BOOL SaveDCAsPng(HDC hdc, const char* hostpath);
