// The text of a single-line edit control with its selection, length limit and one level of undo.
// Positions are byte indexes 0..length that never fall inside a double-byte character (a position
// given there means the character's start); the selection runs from the anchor to the caret. The
// limit counts bytes, so a double-byte character takes two.
#pragma once

#include <string>

namespace controls {

// The start of the character of text that holds byte pos, walking from from (a character's start).
int CharStartIn(const std::string& text, int from, int pos);
// The bytes of the character at pos: 2 for a lead byte with a byte after it, else 1.
int CharLengthAt(const std::string& text, int pos);

class EditBuffer {
public:
    static constexpr int kDefaultLimit = 30000;

    const std::string& Text() const { return text_; }
    int Length() const { return int(text_.size()); }
    int Anchor() const { return anchor_; }
    int Caret() const { return caret_; }
    int SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
    int SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    std::string Selected() const { return text_.substr(size_t(SelStart()), size_t(SelEnd() - SelStart())); }

    int Limit() const { return limit_; }
    void SetLimit(int limit) { limit_ = limit > 0 ? limit : 65535; }

    // Replaces the whole text (not limited); the caret goes to the start, undo is forgotten.
    void SetText(const std::string& text);
    // Sets anchor and caret, each kept inside the text.
    void Select(int anchor, int caret);
    // Moves the caret; extend keeps the anchor (Shift), otherwise the selection collapses.
    void MoveCaret(int pos, bool extend);

    // Replaces the selection with text, cut to what the limit leaves room for. Returns how many
    // characters of text went in; *cut is set when some did not fit. A change can be undone.
    int ReplaceSelection(const std::string& text, bool* cut);
    // Typing one character: consecutive typing is undone as one change. A double-byte character comes
    // as its lead byte then its trail byte, and goes in whole when the second comes. False when the
    // limit is full (for a lead byte: has no room for two), and its trail byte is then dropped.
    bool Type(char c);
    // The character boundaries after and before pos.
    int NextChar(int pos) const;
    int PrevChar(int pos) const;
    // Backspace and Delete: the selection, or the character before / after the caret. False when
    // there was nothing to delete.
    bool DeleteBack();
    bool DeleteForward();

    // Restores the text before the last change; undoing again redoes it. False when there is none.
    bool Undo();
    bool CanUndo() const { return has_undo_; }

    // Word boundaries: a word is a run of characters other than blanks.
    int WordStart(int pos) const;
    int WordEnd(int pos) const;
    int PrevWord(int pos) const;  // Ctrl+Left
    int NextWord(int pos) const;  // Ctrl+Right

private:
    struct Snapshot {
        std::string text;
        int anchor = 0, caret = 0;
    };
    void Remember();
    void Replace(int start, int end, const std::string& with);
    int Clamp(int pos) const;
    bool IsBlank(int pos) const;

    std::string text_;
    int anchor_ = 0;
    int caret_ = 0;
    int limit_ = kDefaultLimit;
    Snapshot undo_;
    bool has_undo_ = false;
    bool typing_ = false;  // the last change was typing at the caret
    char lead_ = 0;        // a lead byte typed, waiting for its trail byte
    bool drop_trail_ = false;
};

}  // namespace controls
