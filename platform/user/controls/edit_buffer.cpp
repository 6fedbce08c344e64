// The text model of the edit control.
#include "user/controls/edit_buffer.h"

namespace controls {

// Keeps the text in one string with two positions, anchor and caret, which may stand in either
// order. Apart from SetText and Undo, edits reach the text through Replace, after Remember has
// saved a snapshot unless a run of typing is going on. That run is marked by typing_, which
// selecting, moving the caret, deleting or undoing ends.
int EditBuffer::Clamp(int pos) const {
    if (pos < 0) return 0;
    if (pos > Length()) return Length();
    return pos;
}

// pos must be below Length(), so callers test the bound first.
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
    typing_ = false;
}

void EditBuffer::MoveCaret(int pos, bool extend) {
    caret_ = Clamp(pos);
    if (!extend) anchor_ = caret_;
    typing_ = false;
}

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
    // Selected characters count as room, since they are about to go: limit 10, length 8 and 3
    // selected leave 5.
    int room = limit_ - (Length() - (SelEnd() - SelStart()));
    // SetText ignores the limit, so room can be negative, and the cast to size_t would make that
    // huge.
    if (room < 0) room = 0;
    size_t n = text.size() < size_t(room) ? text.size() : size_t(room);
    if (cut) *cut = n < text.size();
    if (n == 0 && !HasSelection()) return 0;
    Remember();
    typing_ = false;
    Replace(SelStart(), SelEnd(), text.substr(0, n));
    return int(n);
}

bool EditBuffer::Type(char c) {
    int room = limit_ - (Length() - (SelEnd() - SelStart()));
    if (room < 1) return false;
    // Only the first character of a run takes a snapshot, so one Undo removes the whole run.
    if (!typing_ || HasSelection()) Remember();
    Replace(SelStart(), SelEnd(), std::string(1, c));
    typing_ = true;
    return true;
}

bool EditBuffer::DeleteBack() {
    if (!HasSelection()) {
        if (caret_ == 0) return false;
        // The snapshot is taken after this, so Undo brings the character back selected.
        anchor_ = caret_ - 1;
    }
    Remember();
    typing_ = false;
    Replace(SelStart(), SelEnd(), std::string());
    return true;
}

bool EditBuffer::DeleteForward() {
    if (!HasSelection()) {
        if (caret_ >= Length()) return false;
        anchor_ = caret_ + 1;
    }
    Remember();
    typing_ = false;
    Replace(SelStart(), SelEnd(), std::string());
    return true;
}

bool EditBuffer::Undo() {
    if (!has_undo_) return false;
    // Swapping the current state with the snapshot is what makes a second Undo a redo.
    Snapshot now{text_, anchor_, caret_};
    text_ = undo_.text;
    anchor_ = Clamp(undo_.anchor);
    caret_ = Clamp(undo_.caret);
    undo_ = now;
    typing_ = false;
    return true;
}

int EditBuffer::WordStart(int pos) const {
    pos = Clamp(pos);
    // On a blank, the run of blanks counts as the word: position 3 in "ab  cd" gives 2 here and 4
    // from WordEnd.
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

int EditBuffer::PrevWord(int pos) const {
    pos = Clamp(pos);
    while (pos > 0 && IsBlank(pos - 1)) --pos;
    while (pos > 0 && !IsBlank(pos - 1)) --pos;
    return pos;
}

// Stops at the start of the next word: from 0 in "ab  cd" to 4.
int EditBuffer::NextWord(int pos) const {
    pos = Clamp(pos);
    while (pos < Length() && !IsBlank(pos)) ++pos;
    while (pos < Length() && IsBlank(pos)) ++pos;
    return pos;
}

}  // namespace controls
