// fontconfig's start-up answers (font_answers.h) kept on disk between runs, so that a start finds its
// faces without loading fontconfig's configuration (5 ms) or forking the child that does. The answers
// are used only while everything that decided them is as it was: the configuration files and folders,
// the font folders and cache folders fontconfig read (device, inode, size and change time of each,
// absent ones included), the environment variables it reads, its version, and each face file
// answered. Anything else, a damaged file or [debug] font_answers_store=0: not used, and the child
// works the answers out as before (and keeps them).
#pragma once

#include <string>
#include <vector>

#include "gdi/font_answers.h"

namespace gdi {

// The text kept for these answers, decided by the files and folders named (each stamped now, with the
// face files of the answers added); empty when a name cannot be kept (it holds a line break).
std::string AnswersStoreText(const std::vector<FontAnswer>& answers, const std::vector<std::string>& decisive);

// The answers of a kept text, when it reads back whole, answers exactly these queries, and nothing
// that decided it has changed; false otherwise.
bool ReadAnswersStore(const std::string& text, const std::vector<FontQuery>& queries, std::vector<FontAnswer>* answers);

// The files and folders that decide fontconfig's answers in this process (its configuration loaded).
std::vector<std::string> FontconfigDecisivePaths();

// The store file's host path ("" when there is no cache folder).
std::string AnswersStorePath();

// The kept answers to these queries from the store file; false when there are none still true or the
// feature is off.
bool StoredAnswers(const std::vector<FontQuery>& queries, std::vector<FontAnswer>* answers);
// Keeps the answers in the store file (with fontconfig's configuration loaded); nothing when the
// feature is off or the file cannot be written (the next start works them out again).
void StoreAnswers(const std::vector<FontAnswer>& answers);

}  // namespace gdi
