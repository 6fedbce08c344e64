// The text model of the edit control.
#include "user/controls/edit_buffer.h"

#include "win16/kernel.h"

namespace controls {

int CharLengthAt(const std::string& text, int pos) {
    // A lead byte that ends the text counts as one, so stepping by this length never passes the
    // end.
    return size_t(pos) + 1 < text.size() && IsDBCSLeadByte(BYTE(text[size_t(pos)])) ? 2 : 1;
}

// A trail byte can have the value of a lead byte, so a byte alone does not tell which it is; only
// a walk from a known start does. With a pair at 0 and 1, pos 1 gives 0.
int CharStartIn(const std::string& text, int from, int pos) {
    int at = from;
    while (at < pos) {
        const int next = at + CharLengthAt(text, at);
        if (next > pos) return at;
        at = next;
    }
    return pos;
}

namespace {
// Text cut to at most room bytes at a character boundary; a lead byte left without its trail byte
// at the end goes too.
size_t FittingBytes(const std::string& text, size_t room) {
    size_t n = 0;
    while (n < text.size()) {
        const size_t length = IsDBCSLeadByte(BYTE(text[n])) ? 2 : 1;
        // With room 3 and two pairs, the first makes n 2 and the second would need 4, so 2 is
        // returned.
        if (n + length > room || n + length > text.size()) break;
        n += length;
    }
    return n;
}
}  // namespace

int EditBuffer::Clamp(int pos) const {
    if (pos < 0) return 0;
    if (pos > Length()) return Length();
    return CharStartIn(text_, 0, pos);
}

int EditBuffer::NextChar(int pos) const {
    pos = Clamp(pos);
    return pos < Length() ? pos + CharLengthAt(text_, pos) : pos;
}

int EditBuffer::PrevChar(int pos) const {
    pos = Clamp(pos);
    // One byte back may land on a trail byte, which Clamp moves to its lead byte: after a pair at
    // 0 and 1, pos 2 gives 0.
    return pos > 0 ? Clamp(pos - 1) : 0;
}

// The caller must keep pos inside the text, since Length() itself holds no character.
bool EditBuffer::IsBlank(int pos) const {
    char c = text_[size_t(pos)];
    return c == ' ' || c == '\t';
}

void EditBuffer::SetText(const std::string& text) {
    text_ = text;
    anchor_ = caret_ = 0;
    has_undo_ = false;
    typing_ = false;
}

void EditBuffer::Select(int anchor, int caret) {
    anchor_ = Clamp(anchor);
    caret_ = Clamp(caret);
    // Ends the run of typing, so that the next typed character takes a new undo snapshot.
    typing_ = false;
    lead_ = 0;
    drop_trail_ = false;
}

void EditBuffer::MoveCaret(int pos, bool extend) {
    caret_ = Clamp(pos);
    if (!extend) anchor_ = caret_;
    typing_ = false;
    lead_ = 0;
    drop_trail_ = false;
}

// Must run before the text changes, as it overwrites the single snapshot.
void EditBuffer::Remember() {
    undo_.text = text_;
    undo_.anchor = anchor_;
    undo_.caret = caret_;
    has_undo_ = true;
}

void EditBuffer::Replace(int start, int end, const std::string& with) {
    text_.replace(size_t(start), size_t(end - start), with);
    anchor_ = caret_ = start + int(with.size());
}

int EditBuffer::ReplaceSelection(const std::string& text, bool* cut) {
    // The selected bytes count as free because they are replaced: limit 10, length 10 and 3
    // selected leave room for 3.
    int room = limit_ - (Length() - (SelEnd() - SelStart()));
    // SetText ignores the limit, so the text may already exceed it; a negative room would become
    // huge as size_t.
    if (room < 0) room = 0;
    const size_t n = FittingBytes(text, size_t(room));
    if (cut) *cut = n < text.size();
    // Leaves the earlier undo in place when nothing changes. With a selection the change goes on,
    // and the selection is deleted even if no text fits.
    if (n == 0 && !HasSelection()) return 0;
    Remember();
    typing_ = false;
    Replace(SelStart(), SelEnd(), text.substr(0, n));
    return int(n);
}

bool EditBuffer::Type(char c) {
    if (drop_trail_) {
        drop_trail_ = false;
        return false;
    }
    const int room = limit_ - (Length() - (SelEnd() - SelStart()));
    // While a lead byte waits, the next byte is its trail byte whatever its value.
    if (!lead_ && IsDBCSLeadByte(BYTE(c))) {
        if (room < 2) {
            drop_trail_ = true;
            return false;
        }
        lead_ = c;  // goes in with its trail byte
        // Accepted, though the text has not changed yet.
        return true;
    }
    std::string typed;
    if (lead_) typed += lead_;
    typed += c;
    lead_ = 0;
    if (room < int(typed.size())) return false;
    // Typing "abc" takes one snapshot, before the "a", so one undo removes all three.
    if (!typing_ || HasSelection()) Remember();
    Replace(SelStart(), SelEnd(), typed);
    typing_ = true;
    return true;
}

bool EditBuffer::DeleteBack() {
    if (!HasSelection()) {
        if (caret_ == 0) return false;
        // Deletes by selecting the character first, so the snapshot holds that selection and undo
        // brings the character back selected.
        anchor_ = PrevChar(caret_);
    }
    Remember();
    typing_ = false;
    Replace(SelStart(), SelEnd(), std::string());
    return true;
}

bool EditBuffer::DeleteForward() {
    if (!HasSelection()) {
        if (caret_ >= Length()) return false;
        anchor_ = NextChar(caret_);
    }
    Remember();
    typing_ = false;
    Replace(SelStart(), SelEnd(), std::string());
    return true;
}

bool EditBuffer::Undo() {
    if (!has_undo_) return false;
    Snapshot now{text_, anchor_, caret_};
    // The text goes back first, because Clamp measures positions against it.
    text_ = undo_.text;
    anchor_ = Clamp(undo_.anchor);
    caret_ = Clamp(undo_.caret);
    undo_ = now;
    typing_ = false;
    return true;
}

int EditBuffer::WordStart(int pos) const {
    pos = Clamp(pos);
    // On a blank the run of blanks is the unit: in "ab  cd", pos 3 gives start 2 and, in WordEnd,
    // end 4.
    if (pos < Length() && IsBlank(pos)) {
        while (pos > 0 && IsBlank(pos - 1)) --pos;
        return pos;
    }
    while (pos > 0 && !IsBlank(pos - 1)) --pos;
    return pos;
}

int EditBuffer::WordEnd(int pos) const {
    pos = Clamp(pos);
    if (pos < Length() && IsBlank(pos)) {
        while (pos < Length() && IsBlank(pos)) ++pos;
        return pos;
    }
    while (pos < Length() && !IsBlank(pos)) ++pos;
    return pos;
}

// Blanks before pos are skipped first: in "ab  cd", 4 goes to 0 but 5 only to 4.
int EditBuffer::PrevWord(int pos) const {
    pos = Clamp(pos);
    while (pos > 0 && IsBlank(pos - 1)) --pos;
    while (pos > 0 && !IsBlank(pos - 1)) --pos;
    return pos;
}

int EditBuffer::NextWord(int pos) const {
    pos = Clamp(pos);
    while (pos < Length() && !IsBlank(pos)) ++pos;
    while (pos < Length() && IsBlank(pos)) ++pos;
    return pos;
}

}  // namespace controls
