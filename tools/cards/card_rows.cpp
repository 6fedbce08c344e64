/*
 * Turns rows of text fields into the records of the global card list, and records back into rows.
 * ParseColumns makes column numbers out of names; CardsFromRows pairs each field with its number
 * and lets Store convert and write it, while RowOfCard follows the same numbers the other way. All
 * of them that touch cards work on the one global card, so CardsFromRows drops whatever list was
 * there, and its caller frees the new one when done.
 */
#include "card_rows.h"

#include <set>

#include <cstdio>
#include <cstring>

#include "drilloc.h"
#include "drillof.h"
#include "drillog.h"
#include "card_text.h"
#include "html_text.h"

namespace cards {

namespace {

// Indexed by the Column enum up to kSkip, so the order here and the order there have to stay the
// same.
const char* const kNames[] = {"front",   "back",     "frontcolor", "backcolor",   "frontbmp",
                              "backbmp", "frontwav", "backwav",    "frontitalic", "backitalic"};

// Changes ASCII letters only, whatever the locale, so the bytes of longer UTF-8 characters pass
// through untouched.
std::string Lower(std::string s) {
    for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

std::string Where(const Field& f, const ImportRules& rules) {
    return rules.unit + " " + std::to_string(f.line) + ", column " + std::to_string(f.column);
}

// Numbers are compared as text, so "4" is taken and "04" is not. *colour is left alone when
// nothing matches.
bool ColourOf(const std::string& text, BYTE* colour) {
    const std::string name = Lower(text);
    for (int i = 0; i < 16; i++) {
        if (name == Lower(colornames[i]) || name == std::to_string(i)) {
            *colour = BYTE(i);
            return true;
        }
    }
    return false;
}

// An empty field means off, so a column of italics needs filling only where a card has them.
bool ItalicOf(const std::string& text, BYTE* flag) {
    const std::string v = Lower(text);
    if (v.empty() || v == "0" || v == "no" || v == "false") *flag = 0;
    else if (v == "1" || v == "yes" || v == "true" || v == "italic") *flag = 1;
    else return false;
    return true;
}

// Stores one field into the current card; false with *problem when it cannot be.
bool Store(int column, const std::string& value, const ImportRules& rules, std::string* problem, std::string* warning,
           std::string* why) {
    // The record is the one CardsFromRows has chosen with Setpnt and holds locked, so this must
    // not be called outside that loop's lock. The problem is the long text for the message; why is
    // the short reason by which rows are counted.
    CARD_CLASS::CARD_STRUCT* c = card.Getcard();
    if (column == kFrontColor || column == kBackColor) {
        if (!ColourOf(value, column == kFrontColor ? &c->frontcolor : &c->backcolor)) {
            *problem = "\"" + value + "\" is not a colour (BLACK to WHITE, or 0 to 15)";
            *why = "not a colour";
            return false;
        }
        return true;
    }
    if (column == kFrontItalic || column == kBackItalic) {
        if (!ItalicOf(value, column == kFrontItalic ? &c->frontflag : &c->backflag)) {
            *problem = "\"" + value + "\" is not an italics switch (1 or 0, yes or no)";
            *why = "not an italics switch";
            return false;
        }
        return true;
    }
    char* target = column == kFront      ? c->fronttext
                   : column == kBack     ? c->backtext
                   : column == kFrontBmp ? c->frontbmp
                   : column == kBackBmp  ? c->backbmp
                   : column == kFrontWav ? c->frontwav
                                         : c->backwav;
    // The front fields' sizes serve for the back ones too, and the bitmap's for the sounds, so the
    // fields of a kind must keep one width.
    const size_t width = (column == kFront || column == kBack) ? sizeof c->fronttext : sizeof c->frontbmp;
    std::string text = rules.html && (column == kFront || column == kBack) ? PlainFromHtml(value) : value;
    std::string ansi;
    if (text.find('\0') != std::string::npos) {
        *problem = "the text holds a NUL";
        *why = "a NUL in the text";
        return false;
    }
    if (!CardBytesFromUtf8(text, &ansi, problem)) {
        *why = "a character outside code page " + std::to_string(CardCodePage());
        return false;
    }
    // One byte is kept for the terminator: a field of 21 bytes takes a text of 20, and one of 21
    // is too long. The length is counted after conversion, in the code page's bytes and not in
    // UTF-8's.
    if (ansi.size() >= width) {
        const std::string what = (column == kFront || column == kBack) ? "text" : "file name";
        *why = what + " over " + std::to_string(width - 1) + " characters";
        const std::string limit = what + " of " + std::to_string(ansi.size()) + " characters, at most " +
                                  std::to_string(width - 1);
        if (!rules.cut) {
            *problem = "the " + limit;
            return false;
        }
        // The cut never splits a double-byte character: with room for 20 bytes and a character
        // starting at the twentieth, 19 are kept.
        ansi.resize(CardBytesThatFit(ansi, width - 1));
        *warning = "the " + limit + ": cut to \"" + Utf8FromCardBytes(ansi.c_str(), width) + "\"";
    }
    // The length was brought below width above, so the text and its terminator fit.
    std::memcpy(target, ansi.c_str(), ansi.size() + 1);
    return true;
}

}  // namespace

// "front,-,back" gives 0, 10, 1. Blanks are not trimmed, and an empty name, as after a trailing
// comma, is refused. On failure *columns holds the names read so far and is not to be used.
bool ParseColumns(const std::string& list, std::vector<int>* columns, std::string* error) {
    columns->clear();
    size_t start = 0;
    for (;;) {
        const size_t end = list.find(',', start);
        const std::string name = Lower(list.substr(start, end == std::string::npos ? std::string::npos : end - start));
        int column = name == "-" ? kSkip : -1;
        for (int i = 0; i < kSkip; i++)
            if (name == kNames[i]) column = i;
        if (column < 0) {
            *error = "\"" + name +
                     "\" is not a column (front, back, frontcolor, backcolor, frontbmp, backbmp, "
                     "frontwav, backwav, frontitalic, backitalic, or - for one to skip)";
            return false;
        }
        // Two columns for one card field would overwrite each other; skipped columns may come as
        // often as needed.
        for (int have : *columns) {
            if (have == column && column != kSkip) {
                *error = "the column " + name + " is named twice";
                return false;
            }
        }
        columns->push_back(column);
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

const char* ColumnName(int column) { return column >= 0 && column < kSkip ? kNames[column] : "-"; }

std::vector<int> AllColumns() {
    std::vector<int> all;
    for (int i = 0; i < kSkip; i++) all.push_back(i);
    return all;
}

// A bad field does not stop the work: the remaining fields and rows are still tried, so that one
// run reports them together. The counts are added to what *counts already holds, while
// refused_rows takes indexes into these rows, which a caller with several lists must shift itself.
bool CardsFromRows(const std::vector<std::vector<Field>>& rows, const ImportRules& rules,
                   std::vector<std::string>* messages, RowCounts* counts) {
    RowCounts ignored;
    if (!counts) counts = &ignored;
    card.Free();
    // Checked before the row count is narrowed to 16 bits for Alloc.
    if (rows.size() > CARDFILE_MAXCARDS) {
        messages->push_back("line " + std::to_string(rows[CARDFILE_MAXCARDS].front().line) + ": more than " +
                            std::to_string(CARDFILE_MAXCARDS) + " cards (" + std::to_string(rows.size()) +
                            " rows); a card list holds at most " + std::to_string(CARDFILE_MAXCARDS));
        return false;
    }
    if (!card.Alloc(int16_t(rows.size()))) {
        messages->push_back("no memory for the cards");
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < rows.size(); i++) {
        const std::vector<Field>& row = rows[i];
        card.Setpnt(int16_t(i));
        card.LockUp();
        // The default colours go in first, so a colour column in the row overrides them.
        card.Setfrontcolor(rules.frontcolor);
        card.Setbackcolor(rules.backcolor);
        // Sets, so a row with two fields cut for the same reason counts once under that reason.
        std::set<std::string> cut, refused;
        for (const Field& field : row) {
            const size_t k = size_t(field.column - 1);
            if (k >= rules.columns.size()) {
                // Empty fields past the last column, as trailing separators leave them, do no harm
                // and are passed over.
                if (!field.text.empty()) {
                    messages->push_back(Where(field, rules) + ": more fields than the " +
                                        std::to_string(rules.columns.size()) + " columns named");
                    refused.insert("more fields than columns");
                    ok = false;
                }
                continue;
            }
            if (rules.columns[k] == kSkip) continue;
            std::string problem, warning, why;
            if (!Store(rules.columns[k], field.text, rules, &problem, &warning, &why)) {
                messages->push_back(Where(field, rules) + ": " + problem);
                refused.insert(why);
                ok = false;
            } else if (!warning.empty()) {
                messages->push_back(Where(field, rules) + ": warning: " + warning);
                cut.insert(why);
            }
        }
        // A row counts as refused or as cut, never as both, and its cut reasons are dropped when
        // it is refused.
        if (!refused.empty()) {
            counts->refused++;
            counts->refused_rows.push_back(i);
        } else if (!cut.empty()) counts->cut++;
        for (const std::string& why : refused) counts->refused_why[why]++;
        if (refused.empty())
            for (const std::string& why : cut) counts->cut_why[why]++;
        card.LockDown();
    }
    card.Setpnt(0);
    // A list with gaps is never handed on: one refused field empties it all.
    if (!ok) card.Free();
    return ok;
}

// The bits are gathered over all the cards: one card with an italic front and another with a front
// sound give 1 | 4 = 5 for the front.
void SideFlagsOfCards(int* front, int* back) {
    *front = *back = 0;
    card.LockUp();
    for (int i = 0; i < int(card.Getlen()); i++) {
        const auto* c = reinterpret_cast<const CARD_CLASS::CARD_STRUCT*>(card.Getp_struct(int16_t(i)));
        if (!c) continue;
        *front |= (c->frontflag & 1) | (c->frontbmp[0] ? 2 : 0) | (c->frontwav[0] ? 4 : 0);
        *back |= (c->backflag & 1) | (c->backbmp[0] ? 2 : 0) | (c->backwav[0] ? 4 : 0);
    }
    card.LockDown();
}

// The row has one text for each column asked for, in that order, even when the card has no record;
// callers may index it without checking its size.
std::vector<std::string> RowOfCard(int i, const std::vector<int>& columns) {
    std::vector<std::string> row;
    card.LockUp();
    const CARD_CLASS::CARD_STRUCT* c = reinterpret_cast<const CARD_CLASS::CARD_STRUCT*>(card.Getp_struct(int16_t(i)));
    for (int column : columns) {
        if (!c) {
            row.push_back("");
            continue;
        }
        switch (column) {
        case kFront: row.push_back(Utf8FromCardBytes(c->fronttext, sizeof c->fronttext)); break;
        case kBack: row.push_back(Utf8FromCardBytes(c->backtext, sizeof c->backtext)); break;
        case kFrontColor:
        case kBackColor: {
            const BYTE colour = column == kFrontColor ? c->frontcolor : c->backcolor;
            // There are names for 0 to 15 only; a higher value in a damaged card comes out as its
            // number instead of reading past the table.
            row.push_back(colour < 16 ? colornames[colour] : std::to_string(colour));
            break;
        }
        case kFrontBmp: row.push_back(Utf8FromCardBytes(c->frontbmp, sizeof c->frontbmp)); break;
        case kBackBmp: row.push_back(Utf8FromCardBytes(c->backbmp, sizeof c->backbmp)); break;
        case kFrontWav: row.push_back(Utf8FromCardBytes(c->frontwav, sizeof c->frontwav)); break;
        case kBackWav: row.push_back(Utf8FromCardBytes(c->backwav, sizeof c->backwav)); break;
        // Italics are bit 0 of the flag; the other bits are ignored.
        case kFrontItalic: row.push_back((c->frontflag & 1) ? "1" : "0"); break;
        case kBackItalic: row.push_back((c->backflag & 1) ? "1" : "0"); break;
        default: row.push_back(""); break;
        }
    }
    card.LockDown();
    return row;
}

}  // namespace cards
