// The string functions of the API: ANSI text in the platform's code page, whose double-byte characters
// are stepped over whole.
#include <cstring>
#include <string>

#include "kernel/charset.h"
#include "kernel/code_page.h"
#include "win16/kernel.h"

using kernel::AnsiCharLower;
using kernel::AnsiCharUpper;

// Copies, compares, folds and converts single-byte text, checking for null pointers before
// touching memory. Comparison and case change are templates that take the character mapping as an
// argument, so the exact and caseless comparisons share one loop. The Buff forms work by count and
// go on past a NUL, while the plain ones end with it. The UTF-8 calls finish in CopyOut, which
// reports whether the whole text arrived.
int lstrlen(LPCSTR s) { return s ? int(strlen(s)) : 0; }

LPSTR lstrcpy(LPSTR dst, LPCSTR src) {
    if (!dst) return nullptr;
    if (!src) src = "";
    memmove(dst, src, strlen(src) + 1);
    return dst;
}

LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int count) {
    if (!dst || count <= 0) return dst;
    if (!src) src = "";
    // count includes the NUL: 4 turns "hello" into "hel". The scan stops after count - 1 bytes, so
    // a longer src needs no NUL.
    size_t n = strnlen(src, size_t(count - 1));
    memmove(dst, src, n);
    dst[n] = '\0';
    return dst;
}

LPSTR lstrcat(LPSTR dst, LPCSTR src) {
    if (!dst) return nullptr;
    if (!src) return dst;
    // The length is taken before the move, so appending a string to itself works: "ab" becomes
    // "abab".
    memmove(dst + strlen(dst), src, strlen(src) + 1);
    return dst;
}

namespace {
int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

template <typename Fold>
int Compare(LPCSTR a, LPCSTR b, Fold fold) {
    if (!a) a = "";
    if (!b) b = "";
    // Unsigned bytes make codes from 0x80 up sort after ASCII: in lstrcmp 0xE4 against 'z' gives
    // 1, where signed chars would give -1.
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        int d = int(fold(*x)) - int(fold(*y));
        if (d != 0 || *x == 0) return Sign(d);
    }
}
}  // namespace

int lstrcmp(LPCSTR a, LPCSTR b) {
    return Compare(a, b, [](unsigned char c) { return c; });
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
    const kernel::CodePage& page = kernel::AnsiCodePage();
    if (!page.DoubleByte()) return Compare(a, b, [&page](unsigned char c) { return page.Lower(c); });
    // The trail bytes of pairs are not letters: fold each string by its own characters first.
    std::string x = a ? a : "", y = b ? b : "";
    kernel::AnsiCaseInPlace(x.data(), x.size(), false);
    kernel::AnsiCaseInPlace(y.data(), y.size(), false);
    return lstrcmp(x.c_str(), y.c_str());
}

BOOL IsDBCSLeadByte(BYTE c) { return kernel::IsAnsiLeadByte(c); }

BOOL IsDBCSLeadByteEx(UINT codepage, BYTE c) {
    const kernel::CodePage* page = kernel::CodePage::Of(int(codepage));
    return page && page->IsLead(c);
}

LPSTR AnsiNext(LPCSTR s) {
    if (!s) return nullptr;
    if (!*s) return const_cast<LPSTR>(s);
    return const_cast<LPSTR>(s + (kernel::IsAnsiLeadByte(uint8_t(s[0])) && s[1] ? 2 : 1));
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR s) {
    if (!s || !start || s <= start) return const_cast<LPSTR>(start);
    if (!kernel::AnsiCodePage().DoubleByte()) return const_cast<LPSTR>(s - 1);
    // A trail byte can look like a lead byte: only a walk from the start tells where characters begin.
    LPCSTR p = start;
    for (;;) {
        LPCSTR next = AnsiNext(p);
        if (next >= s || next == p) return const_cast<LPSTR>(p);
        p = next;
    }
}

namespace {
// A "string" below 0x10000 is one character in the low byte, and the result is that character.
LPSTR CaseString(LPSTR s, bool upper) {
    uintptr_t value = reinterpret_cast<uintptr_t>(s);
    if ((value >> 16) == 0) {
        const auto c = uint8_t(value & 0xFF);
        return reinterpret_cast<LPSTR>(uintptr_t(upper ? AnsiCharUpper(c) : AnsiCharLower(c)));
    }
    kernel::AnsiCaseInPlace(s, strlen(s), upper);
    return s;
}

UINT CaseBuff(LPSTR s, UINT len, bool upper) {
    if (!s) return 0;
    kernel::AnsiCaseInPlace(s, len, upper);
    return len;
}
}  // namespace

LPSTR AnsiUpper(LPSTR s) { return CaseString(s, true); }
LPSTR AnsiLower(LPSTR s) { return CaseString(s, false); }
UINT AnsiUpperBuff(LPSTR s, UINT len) { return CaseBuff(s, len, true); }
UINT AnsiLowerBuff(LPSTR s, UINT len) { return CaseBuff(s, len, false); }

BOOL IsCharAlpha(char c) { return kernel::AnsiCharIsAlpha(uint8_t(c)); }
BOOL IsCharAlphaNumeric(char c) { return kernel::AnsiCharIsAlpha(uint8_t(c)) || (c >= '0' && c <= '9'); }
BOOL IsCharUpper(char c) { return kernel::AnsiCharIsUpper(uint8_t(c)); }
UINT GetKBCodePage() { return UINT(kernel::AnsiCodePage().OemNumber()); }
BOOL IsCharLower(char c) { return kernel::AnsiCharIsLower(uint8_t(c)); }

// The conversions may work in place (source and destination the same buffer).
void OemToAnsiBuff(LPCSTR oem, LPSTR ansi, UINT len) {
    if (!oem || !ansi) return;
    for (UINT i = 0; i < len; ++i) ansi[i] = char(kernel::OemCharToAnsi(uint8_t(oem[i])));
}

void AnsiToOemBuff(LPCSTR ansi, LPSTR oem, UINT len) {
    if (!oem || !ansi) return;
    for (UINT i = 0; i < len; ++i) oem[i] = char(kernel::AnsiCharToOem(uint8_t(ansi[i])));
}

void OemToAnsi(LPCSTR oem, LPSTR ansi) {
    if (!oem || !ansi) return;
    // The + 1 sends the terminating NUL through the conversion along with the text.
    OemToAnsiBuff(oem, ansi, UINT(strlen(oem) + 1));
}

void AnsiToOem(LPCSTR ansi, LPSTR oem) {
    if (!oem || !ansi) return;
    AnsiToOemBuff(ansi, oem, UINT(strlen(ansi) + 1));
}

namespace {
// Copies text with its NUL into out when it fits in size bytes; otherwise writes as much as fits,
// terminated, and returns false.
bool CopyOut(const std::string& text, char* out, size_t size, bool complete) {
    if (!out || size == 0) return false;
    // Size 6 holds "hello" and its NUL; size 5 leaves "hell" and returns false.
    size_t n = text.size() < size ? text.size() : size - 1;
    memcpy(out, text.data(), n);
    out[n] = '\0';
    return complete && n == text.size();
}
}  // namespace

bool AnsiToUtf8(LPCSTR ansi, char* utf8, size_t size) {
    if (!ansi) return false;
    return CopyOut(kernel::AnsiStringToUtf8(ansi), utf8, size, true);
}

bool Utf8ToAnsi(const char* utf8, LPSTR ansi, size_t size) {
    if (!utf8) return false;
    std::string out;
    // An inexact conversion is still copied out; only the result is false.
    bool exact = kernel::Utf8StringToAnsi(utf8, &out);
    return CopyOut(out, ansi, size, exact);
}

UINT GetAnsiCodePage() { return UINT(kernel::AnsiCodePage().Number()); }

bool CodePageToUtf8(UINT codepage, const char* bytes, char* utf8, size_t size) {
    const kernel::CodePage* page = kernel::CodePage::Of(int(codepage));
    if (!page || !bytes) return false;
    return CopyOut(page->ToUtf8(bytes), utf8, size, true);
}

bool Utf8ToCodePage(UINT codepage, const char* utf8, char* bytes, size_t size) {
    const kernel::CodePage* page = kernel::CodePage::Of(int(codepage));
    if (!page || !utf8) return false;
    std::string out;
    const bool exact = page->FromUtf8(utf8, &out);
    return CopyOut(out, bytes, size, exact);
}
