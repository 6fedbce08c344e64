/*
 * Translates single bytes between ANSI, OEM and Unicode, changes case, and handles UTF-8 one code
 * point at a time. The inner namespace western does this for Windows-1252 and code page 437 from
 * fixed tables and ranges. The outer functions of the same names ask the current CodePage instead,
 * fetched anew through AnsiCodePage, so a change of page shows at the next call. CodePage::Load
 * fills page 1252 from the western functions, so these must not call the outer ones: loading a
 * page would then depend on having one.
 */
#include "kernel/charset.h"

#include "kernel/code_page.h"
#include "kernel/western_text.h"

namespace kernel {
namespace western {
namespace {

// Tables laid out by hand, a row a line.
// clang-format off
const uint16_t kOemHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Windows-1252 0x80..0x9F; 0 marks the undefined bytes.
const uint16_t kAnsi80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Stand-ins for the OEM characters that Windows-1252 lacks (box drawing, Greek, mathematics).
char OemFallback(uint32_t u) {
    // Receives only code points that UnicodeToAnsi refused, since the Tables constructor tries the
    // exact match first. OEM byte 0xC9 is U+2554, which no case names, so it reaches the range
    // below and becomes '+'.
    switch (u) {
        case 0x2502: case 0x2551: case 0x2320: case 0x2321: return '|';
        case 0x2500: case 0x2550: return '-';
        case 0x2591: case 0x2592: case 0x2593: case 0x2588: case 0x2584: case 0x258C: case 0x2590:
        case 0x2580: case 0x25A0: return '#';
        case 0x03B1: return 'a';
        case 0x0393: return 'G';
        case 0x03C0: return 'p';
        case 0x03A3: return 'S';
        case 0x03C3: return 's';
        case 0x03C4: return 't';
        case 0x03A6: return 'F';
        case 0x0398: return 'T';
        case 0x03A9: return 'O';
        case 0x03B4: return 'd';
        case 0x221E: return '8';
        case 0x03C6: return 'f';
        case 0x03B5: return 'e';
        case 0x2229: return 'n';
        case 0x207F: return 'n';
        case 0x2261: return '=';
        case 0x2265: return '>';
        case 0x2264: return '<';
        case 0x2248: return '~';
        case 0x221A: return 'v';
        case 0x20A7: return 'P';
        case 0x2310: return '-';
        case 0x2219: return '.';
        default: break;
    }
    // The straight lines U+2500, U+2502, U+2550 and U+2551 lie in this range too, so the switch
    // has to take them first or they would also turn into '+'.
    if (u >= 0x2500 && u <= 0x257F) return '+';  // corners and junctions
    return '?';
}
// clang-format on

// Stand-ins for the ANSI characters that code page 437 lacks: accented capitals and the like lose
// their accents, typographic marks become their plain forms.
char AnsiFallback(uint32_t u) {
    switch (u) {
    case 0x20AC: return 'E';
    case 0x201A:
    case 0x2018:
    case 0x2019:
    case 0x2039:
    case 0x203A:
    case 0x00B4: return '\'';
    case 0x201E:
    case 0x201C:
    case 0x201D:
    case 0x00A8: return '"';
    case 0x2026:
    case 0x2022:
    case 0x00B7: return '.';
    case 0x2020:
    case 0x2021: return '+';
    case 0x02C6: return '^';
    case 0x2030: return '%';
    case 0x0160: return 'S';
    case 0x0161: return 's';
    case 0x0152: return 'O';
    case 0x0153: return 'o';
    case 0x017D: return 'Z';
    case 0x017E: return 'z';
    case 0x0178:
    case 0x00DD: return 'Y';
    case 0x00FD: return 'y';
    case 0x2013:
    case 0x2014:
    case 0x00AD:
    case 0x00AF: return '-';
    case 0x02DC: return '~';
    case 0x2122: return 'T';
    case 0x00A4: return '$';
    case 0x00A6: return '|';
    case 0x00A7: return 'S';
    case 0x00A9: return 'c';
    case 0x00AE: return 'r';
    case 0x00B3: return '3';
    case 0x00B9: return '1';
    case 0x00B8: return ',';
    case 0x00BE: return '?';
    case 0x00D7: return 'x';
    case 0x00D0: return 'D';
    case 0x00F0: return 'd';
    case 0x00DE: return 'P';
    case 0x00FE: return 'p';
    case 0x00D8: return 'O';
    case 0x00F8: return 'o';
    default: break;
    }
    // Whole ranges can be tested although code page 437 has some of these letters, because the
    // constructor skips bytes with an exact pair: 0xC4 has one and does not get here, 0xC0 has
    // none and becomes 'A'.
    if (u >= 0x00C0 && u <= 0x00C6) return 'A';
    if (u == 0x00C7) return 'C';
    if (u >= 0x00C8 && u <= 0x00CB) return 'E';
    if (u >= 0x00CC && u <= 0x00CF) return 'I';
    if (u == 0x00D1) return 'N';
    if (u >= 0x00D2 && u <= 0x00D6) return 'O';
    if (u >= 0x00D9 && u <= 0x00DC) return 'U';
    if (u >= 0x00E0 && u <= 0x00E6) return 'a';
    if (u >= 0x00E8 && u <= 0x00EB) return 'e';
    if (u >= 0x00EC && u <= 0x00EF) return 'i';
    if (u >= 0x00F2 && u <= 0x00F6) return 'o';
    if (u >= 0x00F9 && u <= 0x00FC) return 'u';
    return '?';
}

struct Tables {
    unsigned char oem_to_ansi[256];
    unsigned char ansi_to_oem[256];
    Tables() {
        for (int c = 0; c < 256; ++c) {
            unsigned char a;
            oem_to_ansi[c] = UnicodeToAnsi(OemToUnicode(uint8_t(c)), &a)
                                 ? a
                                 : uint8_t(OemFallback(OemToUnicode(uint8_t(c))));
            ansi_to_oem[c] = 0;
        }
        // The exact pairs first, then stand-ins for what is left.
        bool exact[256] = {};
        // Stores each exact pair in reverse. The characters of the OEM page all differ, so no pair
        // overwrites another, and exact marks the ANSI bytes that the next loop must leave alone.
        for (int o = 0; o < 256; ++o) {
            unsigned char a;
            if (UnicodeToAnsi(OemToUnicode(uint8_t(o)), &a)) {
                ansi_to_oem[a] = uint8_t(o);
                exact[a] = true;
            }
        }
        for (int c = 0; c < 256; ++c) {
            if (exact[c]) continue;
            uint32_t u = AnsiToUnicode(uint8_t(c));
            // AnsiToUnicode returns an undefined byte unchanged, so a value from 0x80 to 0x9F here
            // is a byte such as 0x81 that has no character. Byte 0x80 is U+20AC, outside that
            // range, and gets 'E'.
            ansi_to_oem[c] = (u >= 0x80 && u < 0xA0) ? '?' : uint8_t(AnsiFallback(u));
        }
    }
};

// Built at the first call, so the tables do not depend on the order in which static objects are
// initialised, and the language makes other threads wait until they are complete.
const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

}  // namespace

// Only 0x80 to 0x9F need the table; elsewhere the byte equals its code point. An undefined byte
// keeps its own value, 0x81 becoming U+0081, so that UnicodeToAnsi can turn it back into the same
// byte.
uint32_t AnsiToUnicode(unsigned char c) {
    if (c < 0x80 || c >= 0xA0) return c;
    uint16_t u = kAnsi80[c - 0x80];
    return u ? u : c;
}

uint32_t OemToUnicode(unsigned char c) { return c < 0x80 ? c : kOemHigh[c - 0x80]; }

// The inverse of AnsiToUnicode. On false, *c is left as it was.
bool UnicodeToAnsi(uint32_t u, unsigned char* c) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        *c = uint8_t(u);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        // An empty table slot stands for its own byte value, as in AnsiToUnicode. U+0081 is
        // therefore found at i = 1, but U+0080 is not found at all, since byte 0x80 belongs to
        // U+20AC.
        uint32_t mapped = kAnsi80[i] ? kAnsi80[i] : uint32_t(0x80 + i);
        if (mapped == u) {
            *c = uint8_t(0x80 + i);
            return true;
        }
    }
    return false;
}

unsigned char OemCharToAnsi(unsigned char c) { return GetTables().oem_to_ansi[c]; }
unsigned char AnsiCharToOem(unsigned char c) { return GetTables().ansi_to_oem[c]; }

bool AnsiCharIsUpper(unsigned char c) {
    // 0xD7 is the multiplication sign, which sits among the capitals without being a letter.
    return (c >= 'A' && c <= 'Z') || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9F ||
           (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

bool AnsiCharIsLower(unsigned char c) {
    // Being lower case does not promise a capital: 0x83, 0xB5 and 0xDF count as lower, yet
    // AnsiCharUpper returns them unchanged because the page has no capital for them. 0xF7 is the
    // division sign.
    return (c >= 'a' && c <= 'z') || c == 0x83 || c == 0x9A || c == 0x9C || c == 0x9E || c == 0xB5 ||
           (c >= 0xDF && c != 0xF7);
}

// The ordinal signs 0xAA and 0xBA are letters without case, so neither case test covers them.
bool AnsiCharIsAlpha(unsigned char c) { return AnsiCharIsUpper(c) || AnsiCharIsLower(c) || c == 0xAA || c == 0xBA; }

unsigned char AnsiCharUpper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return uint8_t(c - 32);
    // Most pairs lie 32 apart, but these three lie 0x10 apart (0x9A and 0x8A), and 0xFF has its
    // capital below it at 0x9F.
    if (c == 0x9A || c == 0x9C || c == 0x9E) return uint8_t(c - 0x10);
    if (c == 0xFF) return 0x9F;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return uint8_t(c - 32);
    return c;
}

unsigned char AnsiCharLower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return uint8_t(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E) return uint8_t(c + 0x10);
    if (c == 0x9F) return 0xFF;
    // Without the exception for 0xD7, lowering the multiplication sign would give 0xF7, the
    // division sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return uint8_t(c + 32);
    return c;
}

}  // namespace western

namespace {
const CodePage& Page() { return AnsiCodePage(); }
}  // namespace

uint32_t AnsiToUnicode(unsigned char c) { return Page().CharToUnicode(c); }
uint32_t OemToUnicode(unsigned char c) { return Page().OemCharToUnicode(c); }

bool UnicodeToAnsi(uint32_t u, unsigned char* c) {
    const CodePage& page = Page();
    // Page 1252 answers from the fixed table, without building strings.
    if (page.Number() == 1252) return western::UnicodeToAnsi(u, c);
    if (u < 0x80) {
        *c = uint8_t(u);
        return true;
    }
    // Other pages convert through a one-character string. A character the page lacks makes
    // FromUtf8 return false, and a double-byte one is refused by its length: in page 932, U+3042
    // gives 0x82 0xA0, two bytes.
    std::string utf8, bytes;
    AppendUtf8(&utf8, u);
    if (!page.FromUtf8(utf8, &bytes) || bytes.size() != 1) return false;
    *c = uint8_t(bytes[0]);
    return true;
}

unsigned char OemCharToAnsi(unsigned char c) { return Page().OemToAnsi(c); }
unsigned char AnsiCharToOem(unsigned char c) { return Page().AnsiToOem(c); }
unsigned char AnsiCharUpper(unsigned char c) { return Page().Upper(c); }
unsigned char AnsiCharLower(unsigned char c) { return Page().Lower(c); }
bool AnsiCharIsUpper(unsigned char c) { return Page().IsUpper(c); }
bool AnsiCharIsLower(unsigned char c) { return Page().IsLower(c); }
bool AnsiCharIsAlpha(unsigned char c) { return Page().IsAlpha(c); }
bool IsAnsiLeadByte(unsigned char c) { return Page().IsLead(c); }

std::string AnsiStringToUtf8(const std::string& ansi) { return Page().ToUtf8(ansi); }
bool Utf8StringToAnsi(const std::string& utf8, std::string* ansi) { return Page().FromUtf8(utf8, ansi); }

void AnsiCaseInPlace(char* text, size_t length, bool upper) {
    // The page is fetched once, so the whole text is treated in the same page.
    const CodePage& page = Page();
    for (size_t i = 0; i < length;) {
        // A trail byte can have the value of an ASCII letter, such as 0x61 in page 932, and
        // changing it would make another character, so a pair is skipped whole. The loop relies on
        // CharLength returning at least 1.
        const size_t n = page.CharLength(text + i, length - i);
        if (n == 1) text[i] = char(upper ? page.Upper(uint8_t(text[i])) : page.Lower(uint8_t(text[i])));
        i += n;
    }
}

std::string AnsiStringUpper(std::string s) {
    AnsiCaseInPlace(s.data(), s.size(), true);
    return s;
}

bool AnsiEqualNoCase(const std::string& a, const std::string& b) {
    // Changing case replaces bytes one for one, so strings of different lengths cannot match and
    // need no copies.
    return a.size() == b.size() && AnsiStringUpper(a) == AnsiStringUpper(b);
}

// The size of the value alone decides the number of bytes. U+00E9 takes two: 0xC0 | 3 is 0xC3, and
// 0x80 | 0x29 is 0xA9.
void AppendUtf8(std::string* out, uint32_t u) {
    if (u < 0x80) {
        out->push_back(char(u));
    } else if (u < 0x800) {
        out->push_back(char(0xC0 | (u >> 6)));
        out->push_back(char(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
        out->push_back(char(0xE0 | (u >> 12)));
        out->push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out->push_back(char(0x80 | (u & 0x3F)));
    } else {
        out->push_back(char(0xF0 | (u >> 18)));
        out->push_back(char(0x80 | ((u >> 12) & 0x3F)));
        out->push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out->push_back(char(0x80 | (u & 0x3F)));
    }
}

bool NextUtf8(const std::string& utf8, size_t* at, uint32_t* u) {
    // The caller keeps *at below utf8.size(). *u is written only on success.
    const unsigned char lead = uint8_t(utf8[*at]);
    size_t extra;
    uint32_t value;
    // The high bits of the lead byte tell how many bytes follow, and its remaining bits start the
    // value. A continuation byte in this place, or 0xF8 and above, cannot start a character.
    if (lead < 0x80) extra = 0, value = lead;
    else if ((lead & 0xE0) == 0xC0) extra = 1, value = lead & 0x1F;
    else if ((lead & 0xF0) == 0xE0) extra = 2, value = lead & 0x0F;
    else if ((lead & 0xF8) == 0xF0) extra = 3, value = lead & 0x07;
    else {
        ++*at;
        return false;
    }
    // The last byte needed is at *at + extra. With only 0xE2 0x82 left, extra is 2 and the
    // sequence is incomplete.
    if (*at + extra >= utf8.size() && extra > 0) {
        ++*at;
        return false;
    }
    for (size_t k = 1; k <= extra; ++k) {
        const unsigned char next = uint8_t(utf8[*at + k]);
        // Moving one byte rather than the whole expected length keeps a good character that
        // follows a damaged one: after 0xC3 0x41 fails, the next call reads 'A'.
        if ((next & 0xC0) != 0x80) {
            ++*at;
            return false;
        }
        // Each continuation byte adds six bits: for 0xC3 0xA9, (3 << 6) | 0x29 is 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    *at += extra + 1;
    *u = value;
    return true;
}

}  // namespace kernel
