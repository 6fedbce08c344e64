/*
 * Makes plain UTF-8 text from HTML in two passes. The first walks the bytes once, dropping tags,
 * putting a blank for those that break a line, and decoding character references; the second folds
 * the blanks this leaves. Whatever does not parse as a tag or a reference is kept as text, so
 * there is no failure to report.
 */
#include "html_text.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace cards {

namespace {

struct Entity {
    const char* name;
    uint32_t code;
};

// Names are matched with regard to case, as "Auml" and "auml" are different letters. A code of 0
// cannot stand here, since the lookup takes 0 for "not found".
const Entity kEntities[] = {
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},    {"nbsp", 0xA0},
    {"shy", 0xAD},     {"copy", 0xA9},    {"reg", 0xAE},     {"deg", 0xB0},     {"euro", 0x20AC},  {"hellip", 0x2026},
    {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D},
    {"laquo", 0xAB},   {"raquo", 0xBB},   {"iexcl", 0xA1},   {"iquest", 0xBF},  {"szlig", 0xDF},   {"auml", 0xE4},
    {"ouml", 0xF6},    {"uuml", 0xFC},    {"Auml", 0xC4},    {"Ouml", 0xD6},    {"Uuml", 0xDC},    {"aacute", 0xE1},
    {"eacute", 0xE9},  {"iacute", 0xED},  {"oacute", 0xF3},  {"uacute", 0xFA},  {"ntilde", 0xF1},  {"Aacute", 0xC1},
    {"Eacute", 0xC9},  {"Iacute", 0xCD},  {"Oacute", 0xD3},  {"Uacute", 0xDA},  {"Ntilde", 0xD1},  {"agrave", 0xE0},
    {"egrave", 0xE8},  {"ccedil", 0xE7},  {"Ccedil", 0xC7},  {"ecirc", 0xEA},   {"acirc", 0xE2},   {"ocirc", 0xF4},
    {"times", 0xD7},   {"middot", 0xB7},
};

// Appends one code point as one to four bytes: 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC.
void PutUtf8(uint32_t u, std::string* out) {
    // Zero, surrogates and values past the last code point become U+FFFD, so a bad number in the
    // HTML still gives valid UTF-8.
    if (u == 0 || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) u = 0xFFFD;
    if (u < 0x80) {
        *out += char(u);
    } else if (u < 0x800) {
        *out += char(0xC0 | (u >> 6));
        *out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        *out += char(0xE0 | (u >> 12));
        *out += char(0x80 | ((u >> 6) & 0x3F));
        *out += char(0x80 | (u & 0x3F));
    } else {
        *out += char(0xF0 | (u >> 18));
        *out += char(0x80 | ((u >> 12) & 0x3F));
        *out += char(0x80 | ((u >> 6) & 0x3F));
        *out += char(0x80 | (u & 0x3F));
    }
}

// A character reference at html[at] ('&'); false, consuming nothing, when it is not one.
bool Reference(const std::string& html, size_t* at, std::string* out) {
    // The semicolon may be at most ten places after the ampersand, which leaves nine characters
    // for the name. An ampersand in running text is thus not joined to a semicolon far behind it.
    size_t semi = html.find(';', *at);
    if (semi == std::string::npos || semi - *at > 10 || semi == *at + 1) return false;
    const std::string name = html.substr(*at + 1, semi - *at - 1);
    uint32_t code = 0;
    if (name[0] == '#') {
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const std::string digits = name.substr(hex ? 2 : 1);
        // strtoul would accept a sign or leading blanks and stop at a wrong digit, so the digits
        // are checked first.
        if (digits.empty() ||
            digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
            return false;
        // At most eight decimal or seven hexadecimal digits can get here, so the value fits 32
        // bits.
        code = uint32_t(std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10));
    } else {
        for (const Entity& e : kEntities)
            if (name == e.name) code = e.code;
        if (!code) return false;
    }
    PutUtf8(code, out);
    *at = semi + 1;
    return true;
}

// Takes what stands between the angle brackets. A leading slash is skipped and the name ends at
// the first other character, so "/DIV", "br/" and "p class=x" count, while "pre" does not.
bool BreaksLine(const std::string& tag) {
    std::string name;
    for (char c : tag) {
        if (c == '/' && name.empty()) continue;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) break;
        name += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return name == "br" || name == "div" || name == "p" || name == "li" || name == "tr" || name == "td";
}

}  // namespace

std::string PlainFromHtml(const std::string& html) {
    std::string text;
    for (size_t at = 0; at < html.size();) {
        const char c = html[at];
        const char next = at + 1 < html.size() ? html[at + 1] : 0;
        // In "3 < 5" a blank follows the sign, so it stays text; so does a sign at the very end,
        // where next is 0.
        const bool tag_start = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '/' ||
                               next == '!';
        if (c == '<' && tag_start) {
            size_t end = html.find('>', at);
            if (end == std::string::npos) {  // not a tag after all
                text += html.substr(at);
                break;
            }
            if (BreaksLine(html.substr(at + 1, end - at - 1))) text += ' ';
            at = end + 1;
        } else if (c == '&' && Reference(html, &at, &text)) {
            // Reference has already moved at and appended the character. A decoded "<" is
            // therefore in text, where it is not taken for the start of a tag.
            continue;
        } else {
            text += c;
            at++;
        }
    }
    // Blanks (no-break ones too) and line breaks become single blanks, none at the ends.
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        // Both bytes are compared, as A0 alone also ends other letters, such as C3 A0. At the last
        // byte compare sees one byte and finds no match.
        const bool nbsp = text.compare(i, 2, "\xC2\xA0") == 0;
        const bool blank = nbsp || text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r';
        if (nbsp) i++;
        if (blank) {
            // Leading blanks are never written and a run gives one, so at most one is left at the
            // end to take off.
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += text[i];
        }
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace cards
