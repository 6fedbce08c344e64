// Help files: the plain-text format the help viewer reads, and its reader. The format is described in
// DESIGN.md ("Help, sound, programs"); in short:
//
//   ; a comment
//   @help Quizzle Help                  the first line that is not a comment: the viewer's caption
//   @contents index                     which topic Contents and HELP_INDEX show (default: the first)
//
//   @topic index 1                      a topic: its name, and its context number if it has one
//   @title Quizzle Help Index           the title shown above the topic and in lists (default: the name)
//   @keywords card list; drill          keywords for Search, separated by semicolons
//   = A heading                         a bold heading line
//   Text lines, joined into one         a paragraph; a blank line ends it
//   paragraph, with **bold** words and
//   a {jump to a topic|commands}.
//   - an item of a list                 a bulleted paragraph
//   1. a step                           a numbered one (the number as written, up to three digits)
//
// A backslash takes the next character as it is (\{ \} \* \\, or \@ \= \- \; at the start of a line).
// The reader checks everything (every jump names a topic, names and context numbers are unique) so that
// the viewer never meets a broken reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace help {

// A stretch of text in one style: plain, bold, or (jump >= 0) a jump to the topic of that index.
struct Run {
    std::string text;
    bool bold = false;
    int jump = -1;
};

struct Block {
    enum Kind { kParagraph, kHeading, kItem };
    Kind kind = kParagraph;
    std::string number;  // a numbered item's "1.", empty for a bulleted one
    std::vector<Run> runs;
};

struct Topic {
    std::string name;
    std::string title;
    bool has_context = false;
    uint32_t context = 0;
    std::vector<std::string> keywords;
    std::vector<Block> blocks;
};

struct HelpFile {
    std::string title;
    int contents = 0;  // index of the contents topic
    std::vector<Topic> topics;

    int FindName(const std::string& name) const;  // -1 when none (names match without regard to case)
    int FindContext(uint32_t context) const;      // -1 when none
    std::string Text(int topic) const;            // the topic as plain text: title, then its paragraphs
};

// The largest help file read, in bytes.
constexpr size_t kMaxHelpFileSize = 1 << 20;

// Reads a help file's text. On failure returns false and says why in error ("line 7: ...").
bool ParseHelpFile(const std::string& text, HelpFile* out, std::string* error);

}  // namespace help
