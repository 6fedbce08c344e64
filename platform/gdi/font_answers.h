// fontconfig's answers to a few queries, worked out by a child process while the program starts.
// Loading fontconfig's configuration takes milliseconds of parsing. A child forked while the process
// is still single-threaded does it on another core, answers the queries that the old face names come
// to, and ends; the program itself loads the configuration only for a query the child was not asked.
// (A child and not a thread: a second thread makes every getc of the process take its stream's lock,
// and the display's start-up reads its input method's Compose table a getc at a time.)
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "gdi/font_match.h"

namespace gdi {

struct FontQuery {
    std::string family;  // empty: the class's families
    FaceClass face_class = FaceClass::Sans;
    int weight = FW_NORMAL;
    bool italic = false;
    std::string language;  // fontconfig's name of the code page's language; empty: none asked
    bool operator<(const FontQuery& other) const {
        return std::tie(family, face_class, weight, italic, language) <
               std::tie(other.family, other.face_class, other.weight, other.italic, other.language);
    }
};

struct FontAnswer {
    FontQuery query;
    std::optional<FaceChoice> face;  // none: fontconfig found no face for it
};

// Forks the child, which calls match for each query (after loading the configuration itself), sends
// the answers, calls keep with them (when given: the answers are the parent's already, and keep may
// take its time) and ends. False, and nothing started, when the process has other threads or the fork
// fails.
bool StartAnswerProcess(const std::vector<FontQuery>& queries,
                        const std::function<bool(const FontQuery&, FaceChoice*)>& match,
                        const std::function<void(const std::vector<FontAnswer>&)>& keep = nullptr);

// The child's answers, waited for (at most two seconds) the first time and the child reaped (one still
// keeping its answers is reaped when the program ends); empty when no child was started, it failed,
// or what it sent does not read back whole.
std::vector<FontAnswer> TakeAnswers();

// What a child sends for its answers, and reading it back (false for anything damaged or cut short).
std::string EncodeAnswers(const std::vector<FontAnswer>& answers);
bool DecodeAnswers(const std::string& bytes, std::vector<FontAnswer>* answers);

}  // namespace gdi
