// The program's state: Setup and Cleanup, and the bitmap file reader.
#include "drillog.h"

#include <algorithm>
#include <cstdint>

GLOBAL_CLASS global;

namespace {

// The colour of a name: the first of BLACK..YELLOW that equals it exactly; anything else is white.
COLORREF ColorOfName(LPCSTR name) {
    for (int i = 0; i < 15; i++) {
        if (lstrcmp(name, colornames[i]) == 0) return cardcolors[i];
    }
    return cardcolors[15];
}

COLORREF ReadColor(LPCSTR key, LPCSTR def) {
    char value[21] = {};
    GetPrivateProfileString("Colors", key, def, value, 20, ".\\drillo.ini");
    return ColorOfName(value);
}

void DeleteBitmap(HBITMAP& handle) {
    if (handle) {
        DeleteObject(handle);
        handle = 0;
    }
}

}  // namespace

void GLOBAL_CLASS::Setup() {
    count = 0;
    sound = 0;
    start = 0;
    rand = 1;
    first = ReadColor("top", "RED");
    last = ReadColor("bottom", "BLUE");
    habout = LoadBitmap("ABOUT");
    hface[0] = LoadBitmap("FACE0");
    hface[1] = LoadBitmap("FACE1");
}

void GLOBAL_CLASS::Cleanup() {
    DeleteBitmap(habout);
    DeleteBitmap(hface[0]);
    DeleteBitmap(hface[1]);
}

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "bitmap headers are read in place");

// The largest block GlobalAlloc hands out (16 MB less 64 KB): the file's header, colour table and
// pixels are read into one block, so a picture that needs more is too large for the program.
const uint64_t kLargestBlock = 0x00FF0000;

uint64_t ColorTableEntries(const BITMAPINFOHEADER& header) {
    // The three colour masks after a 40-byte header of a 16- or 32-bit picture come first.
    const uint64_t masks = header.biCompression == BI_BITFIELDS && header.biSize == sizeof(header) ? 3 : 0;
    if (header.biClrUsed) return masks + (header.biClrUsed & 0xFFFF);
    switch (header.biBitCount) {
    case 1:
    case 4:
    case 8: return uint64_t(1) << header.biBitCount;
    default: return masks;
    }
}

// Bytes of pixels the header describes; 0 when it describes nothing a bitmap can be made of.
uint64_t PixelBytes(const BITMAPINFOHEADER& header) {
    if (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS) return header.biSizeImage;
    const int64_t width = header.biWidth;
    const int64_t height = header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight;
    if (width <= 0) return 0;
    const uint64_t stride = (uint64_t(width) * header.biBitCount + 31) / 32 * 4;
    return stride * uint64_t(height);
}

// A refusal shows nothing on the card; whoever debugs the program can read why.
HBITMAP Refused(LPCSTR string, LPCSTR why) {
    char line[160];
    wsprintf(line, "OpenBitmap %.40s: %.100s", string, why);
    OutputDebugString(line);
    return 0;
}

// The refusal of a file that needs more than one block: how much, and the most there is.
HBITMAP TooLarge(LPCSTR string, LPCSTR what, uint64_t bytes) {
    char why[100];
    const BOOL huge = bytes > 0xFFFFFFFFu;
    wsprintfn(why, sizeof why, "too large: %s%s%lu bytes, at most %lu", what, huge ? "over " : "",
              huge ? DWORD(0xFFFFFFFFu) : DWORD(bytes), DWORD(kLargestBlock));
    return Refused(string, why);
}

}  // namespace

HBITMAP GLOBAL_CLASS::OpenBitmap(HDC hdc, LPCSTR string) {
    if (!string || !*string) return 0;
    FILE_CLASS file;
    if (file.Open(string, OF_READ) == HFILE_ERROR) return Refused(string, "cannot open the file");
    const LONG length = file.Seek(0, 2);
    file.Seek(0, 0);

    BITMAPFILEHEADER fileheader = {};
    if (length < LONG(sizeof(fileheader))) return 0;
    file.ReadBuffer(&fileheader, sizeof(fileheader));
    if (file.Geteof() != 0 || fileheader.bfType != 0x4D42) return Refused(string, "not a bitmap file");
    const uint64_t rest = uint64_t(length) - sizeof(fileheader);
    if (rest > kLargestBlock) return TooLarge(string, "the file holds ", rest);

    // The header decides how much the block must hold: a file cut short still converts, with what
    // it lacks taken as zero bytes.
    BITMAPINFOHEADER header = {};
    file.ReadBuffer(&header, sizeof(header));
    file.Seek(sizeof(fileheader), 0);
    if (header.biSize < sizeof(header)) return Refused(string, "header too short");
    const uint64_t bitsoffset = uint64_t(header.biSize) + 4 * ColorTableEntries(header);
    const uint64_t claimed = bitsoffset + PixelBytes(header);
    if (claimed > kLargestBlock) return TooLarge(string, "header, colours and pixels need ", claimed);
    const DWORD blocksize = DWORD(std::max(rest, claimed));

    GLOBALMEMORY_CLASS block;
    if (!block.Alloc(blocksize)) return Refused(string, "out of memory");
    block.Lock();
    char* memory = block.Getp_mem();
    if (!memory) return Refused(string, "out of memory");
    file.ReadBuffer(memory, DWORD(rest));
    HBITMAP bitmap = CreateDIBitmapChecked(hdc, (const BITMAPINFO*)memory, size_t(bitsoffset), memory + bitsoffset,
                                           size_t(blocksize - bitsoffset));
    block.Unlock();
    return bitmap ? bitmap : Refused(string, "the picture cannot be converted");
}
