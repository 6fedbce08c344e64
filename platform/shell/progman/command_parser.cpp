// The parser of Program Manager's command strings.
#include "shell/progman/command_parser.h"

namespace progman {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// The ranges are ASCII only, so the result does not depend on the locale, and a negative char is
// simply no letter.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string Trim(const std::string& s) {
    size_t begin = 0, end = s.size();
    while (begin < end && IsBlank(s[begin])) ++begin;
    while (end > begin && IsBlank(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

// One forward pass over the text: Commands calls OneCommand, which calls Arguments, which calls
// Argument, and all of them advance at_. The first failure sets error_ and travels up as false.
// text_ is a reference, so the string must outlive the parser.
class Parser {
public:
    explicit Parser(const std::string& text) : text_(text) {}

    bool Commands(std::vector<Command>* out) {
        SkipBlanks();
        while (at_ < text_.size()) {
            Command command;
            if (!OneCommand(&command)) return false;
            out->push_back(command);
            SkipBlanks();
        }
        return true;
    }

    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& what) {
        // at_ counts from 0 and the message from 1: "[Foo" fails with at_ 4 and is reported at
        // character 5.
        error_ = what + " at character " + std::to_string(at_ + 1);
        return false;
    }
    bool AtEnd() const { return at_ >= text_.size(); }
    char Peek() const { return text_[at_]; }
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(Peek())) ++at_;
    }

    bool OneCommand(Command* command) {
        // Peek needs a character to look at; Commands has checked that one is left.
        if (Peek() != '[') return Fail("'[' expected");
        ++at_;
        SkipBlanks();
        while (!AtEnd() && IsLetter(Peek())) command->name += text_[at_++];
        // The name ends at the first character that is no letter: "[Add2]" gives "Add" and then
        // fails below at the 2.
        if (command->name.empty()) return Fail("command name expected");
        SkipBlanks();
        if (!AtEnd() && Peek() == '(') {
            ++at_;
            if (!Arguments(&command->args)) return false;
            SkipBlanks();
        }
        if (AtEnd() || Peek() != ']') return Fail("']' expected");
        ++at_;
        return true;
    }

    // After '(' up to and including ')'.
    bool Arguments(std::vector<std::string>* args) {
        for (;;) {
            std::string arg;
            if (!Argument(&arg)) return false;
            // Empty arguments keep their place, so later ones keep their index: "(a,,b)" gives
            // "a", "" and "b".
            args->push_back(arg);
            if (AtEnd()) return Fail("')' expected");
            char c = text_[at_++];
            if (c == ')') break;
            if (c != ',') {
                --at_;
                return Fail("',' or ')' expected");
            }
        }
        if (args->size() == 1 && args->front().empty()) args->clear();  // "()"
        return true;
    }

    // Reads one argument and leaves at_ on the ',' or ')' after it, or at the end of the text;
    // Arguments consumes that character.
    bool Argument(std::string* arg) {
        SkipBlanks();
        if (!AtEnd() && Peek() == '"') {
            // The next quote always closes the argument, as there is no escape for a quote inside.
            // When none follows, at_ still stands on the opening quote, and the error points
            // there.
            size_t close = text_.find('"', at_ + 1);
            if (close == std::string::npos) return Fail("unbalanced quote");
            *arg = Trim(text_.substr(at_ + 1, close - at_ - 1));
            at_ = close + 1;
            SkipBlanks();
            if (!AtEnd() && Peek() != ',' && Peek() != ')') return Fail("text after a quoted argument");
            return true;
        }
        size_t begin = at_;
        while (!AtEnd() && Peek() != ',' && Peek() != ')') {
            char c = Peek();
            if (c == '"') return Fail("quote inside an argument");
            if (c == '(' || c == '[' || c == ']') return Fail(std::string("unquoted '") + c + "' in an argument");
            ++at_;
        }
        *arg = Trim(text_.substr(begin, at_ - begin));
        return true;
    }

    const std::string& text_;
    size_t at_ = 0;
    std::string error_;
};

}  // namespace

bool ParseCommands(const std::string& text, std::vector<Command>* commands, std::string* error) {
    Parser parser(text);
    // Commands are collected here first, so *commands stays untouched on failure and is replaced,
    // not appended to, on success.
    std::vector<Command> parsed;
    if (!parser.Commands(&parsed)) {
        if (error) *error = parser.Error();
        return false;
    }
    *commands = parsed;
    return true;
}

}  // namespace progman
