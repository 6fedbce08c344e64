/*
 * Converts texts between UTF-8 and the code page the cards are stored in, and measures them in
 * bytes and in terminal columns. The code page is one setting for the whole process, which
 * UseCardCodePage must fix before texts are converted, since bytes converted under one code page
 * mean something else under another. CardBytesFromUtf8 checks and composes the text, converts it
 * whole, and goes through it character by character only when that fails, to name the culprit.
 */
#include "card_text.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "win16.h"

namespace cards {
namespace {

unsigned chosen = 0;  // 0: the platform's

// The length of the UTF-8 sequence starting at s[i]; 0 when it is not valid UTF-8.
size_t SequenceLength(const std::string& s, size_t i) {
    const unsigned char c = (unsigned char)s[i];
    // The top bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes; 0xE4 >> 4 is
    // 14, so three. A continuation byte in first place matches none and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; k++)
        if ((((unsigned char)s[i + k]) >> 6) != 2) return 0;
    return n;
}

bool Convert(const std::string& utf8, std::string* bytes) {
    // Room enough for single-byte and double-byte code pages: ASCII takes one byte in both, and a
    // character of two code-page bytes takes at least two in UTF-8.
    std::vector<char> out(utf8.size() + 1);
    if (!Utf8ToCodePage(CardCodePage(), utf8.c_str(), out.data(), out.size())) return false;
    *bytes = out.data();
    return true;
}

}  // namespace

bool UseCardCodePage(unsigned codepage) {
    char probe[4];
    if (codepage == 0) {
        chosen = 0;
        return true;
    }
    // Converting one letter is the test of whether the platform knows the code page; chosen
    // changes only after it succeeds.
    if (!Utf8ToCodePage(codepage, "a", probe, sizeof probe)) return false;
    chosen = codepage;
    return true;
}

unsigned CardCodePage() { return chosen ? chosen : GetAnsiCodePage(); }

bool CardBytesFromUtf8(const std::string& utf8, std::string* bytes, std::string* problem) {
    // The conversions take C strings, which would silently end at a NUL.
    if (utf8.find('\0') != std::string::npos) {
        *problem = "the text holds a NUL";
        return false;
    }
    // The whole text is checked first, so the search further down gets a length of at least 1 and
    // always moves on.
    for (size_t i = 0; i < utf8.size();) {
        const size_t n = SequenceLength(utf8, i);
        if (n == 0) {
            *problem = "the text is not UTF-8";
            return false;
        }
        i += n;
    }
    // The result is malloc's and is freed below; if it is null, the text goes on as it was typed.
    // An e followed by U+0301 becomes the single letter U+00E9.
    utf8proc_uint8_t* composed = utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(utf8.c_str()));
    const std::string text = composed ? reinterpret_cast<const char*>(composed) : utf8;
    std::free(composed);
    if (Convert(text, bytes)) return true;
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceLength(text, i);
        const std::string one = text.substr(i, n);
        std::string ignored;
        if (!Convert(one, &ignored)) {
            // 0x7F >> n masks the payload of the first byte. For E2 82 AC, n is 3 and the mask
            // 0x0F: 2, then 0x82, then 0x20AC, shown as U+20AC.
            uint32_t u = n == 1 ? uint32_t((unsigned char)one[0]) : uint32_t((unsigned char)one[0]) & (0x7F >> n);
            for (size_t k = 1; k < n; k++) u = (u << 6) | (uint32_t((unsigned char)one[k]) & 0x3F);
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", unsigned(u));
            *problem = "\"" + one + "\" (" + code + ") has no character in the cards' code page (" +
                       std::to_string(CardCodePage()) + ")";
            return false;
        }
        i += n;
    }
    *problem = "the text does not convert to the cards' code page (" + std::to_string(CardCodePage()) + ")";
    return false;
}

std::string Utf8FromCardBytes(const char* bytes, size_t width) {
    const std::string text(bytes, strnlen(bytes, width));
    // Four bytes for each byte of the card is the longest UTF-8 can need, plus the terminator.
    std::vector<char> out(text.size() * 4 + 1);
    CodePageToUtf8(CardCodePage(), text.c_str(), out.data(), out.size());
    return out.data();
}

// Two double-byte characters are four bytes, so a width of 3 gives 2. A lead byte with nothing
// after it counts as a character of one byte.
size_t CardBytesThatFit(const std::string& bytes, size_t width) {
    size_t n = 0;
    while (n < bytes.size()) {
        const size_t length = IsDBCSLeadByteEx(CardCodePage(), BYTE(bytes[n])) && n + 1 < bytes.size() ? 2 : 1;
        if (n + length > width) break;
        n += length;
    }
    return n;
}

}  // namespace cards

namespace cards {

size_t TerminalColumns(const std::string& utf8) {
    size_t columns = 0;
    const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(utf8.data());
    utf8proc_ssize_t left = utf8proc_ssize_t(utf8.size());
    while (left > 0) {
        utf8proc_int32_t u = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(p, left, &u);
        if (n <= 0) {  // a damaged byte: one column, as the terminal shows a replacement
            ++columns;
            ++p;
            --left;
            continue;
        }
        columns += size_t(std::max(0, utf8proc_charwidth(u)));
        p += n;
        left -= n;
    }
    return columns;
}

}  // namespace cards
