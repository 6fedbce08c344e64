// Font objects and what a program can ask of the selected font.
#include <algorithm>
#include <cstring>

#include "gdi/font_cache.h"
#include "gdi/text_render.h"

// Makes font objects and answers queries about a DC's selected font. Both creators hand
// NewFontObject a LOGFONT with a terminated face name; the queries read the realized font through
// a TextTarget, and on failure return 0 or FALSE with the caller's buffer untouched.
HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return 0;
    LOGFONT copy = *lf;
    copy.lfFaceName[LF_FACESIZE - 1] = '\0';  // a name that fills the field is cut, never read past it
    return gdi::NewFontObject(copy);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeout, BYTE charset, BYTE outprecision, BYTE clipprecision, BYTE quality, BYTE pitchandfamily,
                 LPCSTR face) {
    LOGFONT lf{};
    lf.lfHeight = int16_t(height);
    lf.lfWidth = int16_t(width);
    lf.lfEscapement = int16_t(escapement);
    lf.lfOrientation = int16_t(orientation);
    lf.lfWeight = int16_t(weight);
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeout;
    lf.lfCharSet = charset;
    lf.lfOutPrecision = outprecision;
    lf.lfClipPrecision = clipprecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchandfamily;
    // The zeroed lf supplies the terminator after a cut name; a null face leaves the name empty.
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return gdi::NewFontObject(lf);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    gdi::TextTarget target;
    if (!tm || !gdi::OpenTextTarget(hdc, &target)) return FALSE;
    *tm = target.font->Metrics();
    return TRUE;
}

int GetTextFace(HDC hdc, int size, LPSTR face) {
    gdi::TextTarget target;
    if (!face || size <= 0 || !gdi::OpenTextTarget(hdc, &target)) return 0;
    const std::string& name = target.font->FaceName();
    // size counts the terminator: with size 5, "Arimo" gives "Arim" and returns 4.
    const size_t copied = std::min(name.size(), size_t(size - 1));
    std::memcpy(face, name.data(), copied);
    face[copied] = '\0';
    return int(copied);
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int16_t* widths) {
    gdi::TextTarget target;
    if (!widths || first > last || last > 0xFF || !gdi::OpenTextTarget(hdc, &target)) return FALSE;
    // Both ends are included, so 65 to 67 fills widths[0] to widths[2]. Advance renders a glyph
    // not yet used.
    for (UINT c = first; c <= last; ++c) widths[c - first] = int16_t(target.font->Advance(uint8_t(c)));
    return TRUE;
}
