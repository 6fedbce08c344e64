// GetDeviceCaps: every DC answers for the display (a memory DC for the display it is compatible with).
#include "gdi/dc.h"

using namespace gdi;

int GetDeviceCaps(HDC hdc, int index) {
    DeviceContext* dc = FindDc(hdc);
    if (!dc) return 0;
    // A memory DC answers for the display it is compatible with.
    Surface* s = dc->dc_kind == DcKind::Memory ? &Screen() : TargetSurface(dc);
    int width = s ? s->width : 0, height = s ? s->height : 0;
    switch (index) {
    case DRIVERVERSION: return 0x030A;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return width * 254 / 960;
    case VERTSIZE: return height * 254 / 960;
    case HORZRES: return width;
    case VERTRES: return height;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT;
    case ASPECTX:
    case ASPECTY: return 10;
    case ASPECTXY: return 14;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    default: return 0;
    }
}
