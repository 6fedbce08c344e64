// The reader of help files: one pass over the lines builds the topics, a second resolves the jumps.
#include "shell/help/help_file.h"

#include <cctype>

#include "kernel/charset.h"

namespace help {
namespace {

// Checks a help file's text and fills a HelpFile from it, stopping at the first mistake.
// ParseHelpFile makes one Reader for each text; its Read cuts the text into lines, Line sorts them
// by their first characters, Directive and NewTopic take the @ lines, and Inline and Jump turn the
// others into runs of the last block of the last topic. The block state is shared by these
// methods, so a block must be opened before text goes into it. Failures travel up as false, with
// the message kept in problem_ until Read hands it to the caller.
constexpr size_t kMaxName = 64;
constexpr size_t kMaxTitle = 128;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
    size_t begin = 0, end = s.size();
    while (begin < end && IsBlank(s[begin])) ++begin;
    while (end > begin && IsBlank(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

bool IsNameChar(char c) { return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; }

// A jump waiting for its target to be known: where its run is, and the name it gives.
struct PendingJump {
    // Indexes rather than pointers, since the vectors may move their elements as they grow. They
    // stay right because topics, blocks and runs are only added at the end while reading.
    size_t topic, block, run;
    std::string target;
    int line;
};

class Reader {
public:
    explicit Reader(HelpFile* out) : file_(out) {}

    // Returns false at the first problem, by which time file_ may be half filled; ParseHelpFile
    // clears it then.
    bool Read(const std::string& text, std::string* error) {
        if (text.size() > kMaxHelpFileSize) return Fail(error, "the file is larger than 1 MB");
        if (text.find('\0') != std::string::npos) return Fail(error, "the file is not a text file");
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            // Lines may end in CR LF or LF alone, so a CR left before the line feed is dropped.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            ++line_;
            if (!Line(line)) return Fail(error, problem_);
            // Steps over the line feed. When the last line has none, end is text.size() and start
            // passes it, which ends the loop.
            start = end + 1;
        }
        if (!header_) return Fail(error, "the file is empty, or not a help file");
        // The last paragraph may have no blank line after it, so it is closed here; bold text left
        // open at the end of the file is found by this call.
        if (!CloseBlock()) return Fail(error, problem_);
        if (file_->topics.empty()) return Fail(error, "the file has no topics");
        return Resolve(error);
    }

private:
    bool Fail(std::string* error, const std::string& why) {
        if (error) *error = why;
        return false;
    }
    // Puts the current line number before the message and returns false, so that callers can
    // report and leave in one statement. Resolve sets line_ back first to name an earlier line.
    bool Problem(const std::string& why) {
        problem_ = "line " + std::to_string(line_) + ": " + why;
        return false;
    }

    bool Line(const std::string& raw) {
        // Tested on the raw line, so an indented semicolon is ordinary text. A comment line leaves
        // the open block alone: a paragraph goes on after it.
        if (!raw.empty() && raw[0] == ';') return true;
        std::string line = Trim(raw);
        if (!header_) {
            if (line.empty()) return true;
            // The word must end after its five characters, so "@helpful" is refused while "@help"
            // followed by a blank goes on to the title.
            if (line.compare(0, 5, "@help") != 0 || (line.size() > 5 && !IsBlank(line[5])))
                return Problem("the file does not begin with @help; it is not a help file");
            file_->title = Trim(line.substr(5));
            if (file_->title.empty()) return Problem("@help gives no title");
            if (file_->title.size() > kMaxTitle) return Problem("the title is longer than 128 characters");
            header_ = true;
            return true;
        }
        if (line.empty()) return CloseBlock();
        // Also looks at the raw line: an @ after blanks, or after a backslash, begins text and not
        // a directive. The open block is closed first, so its unclosed bold is reported before the
        // directive is read.
        if (raw[0] == '@') return CloseBlock() && Directive(line);
        if (file_->topics.empty()) return Problem("text before the first @topic");
        // The = needs a blank after it, or nothing: "= Cards" is a heading, "=5" is text of a
        // paragraph, and a lone = is reported as empty.
        if (line[0] == '=' && (line.size() == 1 || IsBlank(line[1]))) {
            if (!CloseBlock()) return false;
            std::string heading = Trim(line.substr(1));
            if (heading.empty()) return Problem("an empty heading");
            // A heading is opened and closed on its own line, so the next text line starts a new
            // paragraph, and bold begun in a heading must end there.
            return OpenBlock(Block::kHeading) && Inline(heading) && CloseBlock();
        }
        if (line[0] == '-' && line.size() > 1 && IsBlank(line[1])) {
            if (!CloseBlock() || !OpenBlock(Block::kItem)) return false;
            // The item's block stays open, so plain lines that follow are joined to it until a
            // blank line, a directive, a heading or another item.
            return Inline(Trim(line.substr(1)));
        }
        // Counting goes up to four so that a longer number can be told from one of three digits.
        // "12. Deal" gives 2 digits, then a point and a blank: the number is "12." and the text
        // "Deal". "1995. Deal" gives 4 and stays paragraph text.
        size_t digits = 0;
        while (digits < line.size() && digits < 4 && isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
        if (digits > 0 && digits < 4 && line.size() > digits + 1 && line[digits] == '.' && IsBlank(line[digits + 1])) {
            if (!CloseBlock() || !OpenBlock(Block::kItem)) return false;
            Current().number = line.substr(0, digits + 1);
            return Inline(Trim(line.substr(digits + 1)));
        }
        if (!open_ && !OpenBlock(Block::kParagraph)) return false;
        // The line break between joined lines becomes one space, in the style now in force,
        // because bold may run on over several lines of a block.
        if (!Current().runs.empty()) Append(" ", bold_, -1);
        return Inline(line);
    }

    bool Directive(const std::string& line) {
        size_t space = 0;
        while (space < line.size() && !IsBlank(line[space])) ++space;
        std::string word = line.substr(0, space);
        std::string rest = Trim(line.substr(space));
        if (word == "@help") return Problem("a second @help line");
        if (word == "@contents") {
            if (!file_->topics.empty()) return Problem("@contents belongs before the first @topic");
            if (rest.empty()) return Problem("@contents names no topic");
            contents_ = rest;
            // Kept for Resolve, which can look the name up only after all topics are read and must
            // then report this line.
            contents_line_ = line_;
            return true;
        }
        if (word == "@topic") return NewTopic(rest);
        if (file_->topics.empty()) return Problem(word + " before the first @topic");
        Topic& topic = file_->topics.back();
        if (word == "@title") {
            if (titled_) return Problem("a second @title in this topic");
            if (rest.empty()) return Problem("@title gives no title");
            if (rest.size() > kMaxTitle) return Problem("the title is longer than 128 characters");
            topic.title = rest;
            titled_ = true;
            return true;
        }
        if (word == "@keywords") {
            size_t start = 0;
            // Cuts at semicolons, with the end of the text closing the last keyword: "card list;
            // drill" gives "card list" and "drill". Empty parts are skipped, so a semicolon at the
            // end does no harm, and a further @keywords line adds to the list.
            while (start <= rest.size()) {
                size_t end = rest.find(';', start);
                if (end == std::string::npos) end = rest.size();
                std::string keyword = Trim(rest.substr(start, end - start));
                if (keyword.size() > kMaxTitle) return Problem("a keyword is longer than 128 characters");
                if (!keyword.empty()) topic.keywords.push_back(keyword);
                start = end + 1;
            }
            return true;
        }
        return Problem("unknown line " + word);
    }

    bool NewTopic(const std::string& rest) {
        size_t space = 0;
        while (space < rest.size() && !IsBlank(rest[space])) ++space;
        std::string name = rest.substr(0, space);
        std::string number = Trim(rest.substr(space));
        if (name.empty()) return Problem("@topic gives no name");
        if (name.size() > kMaxName) return Problem("a topic name is longer than 64 characters");
        for (char c : name)
            if (!IsNameChar(c)) return Problem("the topic name \"" + name + "\" holds a character names may not");
        // FindName ignores case, so "Index" and "index" count as the same name; otherwise a jump
        // to either would reach only the first.
        if (file_->FindName(name) >= 0) return Problem("a second topic named \"" + name + "\"");
        Topic topic;
        topic.name = name;
        // The name serves as title until an @title line replaces it.
        topic.title = name;
        if (!number.empty()) {
            // Ten digits are enough for the largest 32-bit number, 4294967295, and cannot overflow
            // the 64-bit sum below. A ten-digit number above that, such as 4294967296, is caught
            // after the loop.
            if (number.size() > 10) return Problem("the context number " + number + " is too large");
            uint64_t value = 0;
            for (char c : number) {
                if (!isdigit(static_cast<unsigned char>(c)))
                    return Problem("\"" + number + "\" is not a context number");
                value = value * 10 + uint64_t(c - '0');
            }
            if (value > 0xFFFFFFFFu) return Problem("the context number " + number + " is too large");
            if (file_->FindContext(uint32_t(value)) >= 0)
                return Problem("a second topic with context number " + number);
            topic.has_context = true;
            topic.context = uint32_t(value);
        }
        file_->topics.push_back(std::move(topic));
        // The new topic may have its own @title, so the mark left by the previous topic is
        // cleared.
        titled_ = false;
        return true;
    }

    // Valid only when there is a topic and it has a block, so callers run OpenBlock first.
    Block& Current() { return file_->topics.back().blocks.back(); }

    bool OpenBlock(Block::Kind kind) {
        Block block;
        block.kind = kind;
        file_->topics.back().blocks.push_back(block);
        open_ = true;
        bold_ = false;
        return true;
    }

    bool CloseBlock() {
        if (!open_) return true;
        // Cleared before the bold check, so the block counts as closed even when the check fails.
        // The line reported is the one that closed the block, not the one where the bold began.
        open_ = false;
        if (bold_) return Problem("bold text (**) is not closed at the end of its paragraph");
        return true;
    }

    void Append(const std::string& text, bool bold, int jump) {
        std::vector<Run>& runs = Current().runs;
        // Neighbouring plain text of the same weight grows one run. A jump is never merged with
        // text, nor with another jump, since each must keep its own target.
        if (!runs.empty() && runs.back().bold == bold && runs.back().jump == jump && jump < 0) {
            runs.back().text += text;
            return;
        }
        Run run;
        run.text = text;
        run.bold = bold;
        run.jump = jump;
        runs.push_back(run);
    }

    // The text of one line: escapes, **bold** and {text|target} jumps.
    bool Inline(const std::string& line) {
        std::string plain;
        // Text gathered so far must be stored before bold_ changes or a jump is added, or it would
        // get the wrong style or place. "a **b** c" thus becomes the runs "a ", bold "b" and " c".
        auto flush = [&] {
            if (!plain.empty()) Append(plain, bold_, -1);
            plain.clear();
        };
        for (size_t i = 0; i < line.size(); ++i) {
            char c = line[i];
            // Tested first, so that an escaped character never starts bold or a jump. A backslash
            // at the very end of a line has nothing to take and is kept as text.
            if (c == '\\' && i + 1 < line.size()) {
                plain += line[++i];
            } else if (c == '*' && i + 1 < line.size() && line[i + 1] == '*') {
                flush();
                bold_ = !bold_;
                ++i;
            } else if (c == '{') {
                flush();
                if (!Jump(line, &i)) return false;
            } else if (c == '}') {
                return Problem("a } without its {");
            } else {
                plain += c == '\t' ? ' ' : c;
            }
        }
        flush();
        return true;
    }

    // A jump from the { at *i to its }; *i is left on the }.
    bool Jump(const std::string& line, size_t* i) {
        std::string text, target;
        bool in_target = false;
        for (size_t j = *i + 1; j < line.size(); ++j) {
            char c = line[j];
            if (c == '\\' && j + 1 < line.size()) {
                (in_target ? target : text) += line[++j];
            } else if (c == '{') {
                return Problem("a { inside a jump");
            } else if (c == '|' && !in_target) {
                in_target = true;
            } else if (c == '}') {
                text = Trim(text);
                target = Trim(target);
                // The first | parts text from target, and any later one belongs to the target. A
                // jump must close on its own line, and ** inside it is plain text, though it takes
                // the weight in force around it.
                if (!in_target || target.empty()) return Problem("a jump without its target: {text|topic}");
                if (text.empty()) return Problem("a jump without text");
                const Topic& topic = file_->topics.back();
                Block& block = Current();
                // Recorded before the run is added, so runs.size() is the index the run is about
                // to get.
                pending_.push_back(
                    {file_->topics.size() - 1, topic.blocks.size() - 1, block.runs.size(), target, line_});
                Run run;
                run.text = text;
                run.bold = bold_;
                // Any value from 0 up marks the run as a jump, which keeps Append from adding the
                // text that follows to it.
                run.jump = 0;  // resolved at the end
                block.runs.push_back(run);
                *i = j;
                return true;
            } else {
                (in_target ? target : text) += c == '\t' ? ' ' : c;
            }
        }
        return Problem("a jump not closed with }");
    }

    // Runs after the last line because a jump may name a topic further down. Without an @contents
    // line, contents keeps its default 0, the first topic.
    bool Resolve(std::string* error) {
        for (const PendingJump& jump : pending_) {
            int target = file_->FindName(jump.target);
            if (target < 0) {
                line_ = jump.line;
                Problem("a jump to \"" + jump.target + "\", which is not a topic of this file");
                return Fail(error, problem_);
            }
            file_->topics[jump.topic].blocks[jump.block].runs[jump.run].jump = target;
        }
        if (!contents_.empty()) {
            file_->contents = file_->FindName(contents_);
            if (file_->contents < 0) {
                line_ = contents_line_;
                Problem("@contents names \"" + contents_ + "\", which is not a topic of this file");
                file_->contents = 0;
                return Fail(error, problem_);
            }
        }
        return true;
    }

    HelpFile* file_;
    int line_ = 0;
    bool header_ = false;
    bool open_ = false;  // a block takes more lines
    bool bold_ = false;
    bool titled_ = false;  // the current topic has its @title
    std::string contents_;
    int contents_line_ = 0;
    std::string problem_;
    std::vector<PendingJump> pending_;
};

}  // namespace

int HelpFile::FindName(const std::string& name) const {
    for (size_t i = 0; i < topics.size(); ++i)
        if (kernel::AnsiEqualNoCase(topics[i].name, name)) return int(i);
    return -1;
}

int HelpFile::FindContext(uint32_t context) const {
    for (size_t i = 0; i < topics.size(); ++i)
        if (topics[i].has_context && topics[i].context == context) return int(i);
    return -1;
}

// A title "Index" with one bulleted item "Go" gives "Index", an empty line and "- Go", with CR LF
// line ends. Jumps leave only their text, and an index out of range gives an empty string.
std::string HelpFile::Text(int index) const {
    if (index < 0 || size_t(index) >= topics.size()) return "";
    const Topic& topic = topics[size_t(index)];
    std::string text = topic.title;
    for (const Block& block : topic.blocks) {
        text += "\r\n\r\n";
        if (block.kind == Block::kItem) text += block.number.empty() ? "- " : block.number + " ";
        for (const Run& run : block.runs) text += run.text;
    }
    text += "\r\n";
    return text;
}

// The reader writes straight into out, which is emptied before and again after a failure, so a
// caller never sees half a file.
bool ParseHelpFile(const std::string& text, HelpFile* out, std::string* error) {
    *out = HelpFile();
    Reader reader(out);
    if (reader.Read(text, error)) return true;
    *out = HelpFile();
    return false;
}

}  // namespace help
