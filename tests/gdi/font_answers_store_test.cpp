// fontconfig's start-up answers kept on disk: used only while every file and folder that decided them,
// the environment and the face files are as they were, and a damaged store is worked out again.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>

#include "gdi/font_answers_store.h"
#include "gdi/font_match.h"
#include "text_fixture.h"

namespace text_test {
namespace {

// A prefix of its own, and no font matched yet: a start in a child process of the test is a first one.
class AnswersStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        scoped_.emplace("answers");
        ASSERT_TRUE(scoped_->Made());
        prefix_ = scoped_->Path();
    }
    void TearDown() override { scoped_.reset(); }
    void SetDebugSetting(const std::string& line) {
        std::ofstream(prefix_ + "/platform.ini") << "[debug]\n" << line << "\n";
        scoped_->Reload();
    }
    std::string prefix_;
    std::optional<ScopedPrefix> scoped_;
};

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }

// Moves a file's or folder's change time, as an edit or a font dropped into a folder does.
void Touch(const std::string& path) {
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    timespec times[2] = {info.st_atim, info.st_mtim};
    times[1].tv_sec += 10;
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct Fixture {
    std::string config, fonts, face;
    std::vector<gdi::FontQuery> queries;
    std::vector<gdi::FontAnswer> answers;
};

// A configuration file, a font folder holding a face file, and two answers, one of them that face.
Fixture MakeFixture(const std::string& root) {
    Fixture f;
    f.config = root + "/fonts.conf";
    f.fonts = root + "/fonts";
    f.face = f.fonts + "/face.ttf";
    std::filesystem::create_directories(f.fonts);
    Write(f.config, "<fontconfig/>");
    Write(f.face, "not really a face");
    f.queries = {{"", gdi::FaceClass::Sans, FW_NORMAL, false, "en"}, {"", gdi::FaceClass::Mono, FW_BOLD, true, "en"}};
    gdi::FaceChoice face;
    face.file = f.face;
    face.index = 2;
    face.family = "Some Sans";
    f.answers = {{f.queries[0], face}, {f.queries[1], std::nullopt}};
    return f;
}

TEST_F(AnswersStoreTest, AKeptAnswerIsUsedForItsOwnConfigurationOnly) {
    const Fixture f = MakeFixture(prefix_);
    const std::vector<std::string> decisive = {f.config, f.fonts, prefix_ + "/not-yet.conf"};
    std::vector<gdi::FontAnswer> read;
    const std::string text = gdi::AnswersStoreText(f.answers, decisive);
    ASSERT_TRUE(gdi::ReadAnswersStore(text, f.queries, &read));
    ASSERT_EQ(read.size(), 2u);
    ASSERT_TRUE(read[0].face);
    EXPECT_EQ(read[0].face->file, f.face);
    EXPECT_EQ(read[0].face->index, 2);
    EXPECT_EQ(read[0].face->family, "Some Sans");
    EXPECT_FALSE(read[1].face);

    // Other queries than those kept: not these answers.
    std::vector<gdi::FontQuery> other = f.queries;
    other[1].weight = FW_NORMAL;
    EXPECT_FALSE(gdi::ReadAnswersStore(text, other, &read));
    EXPECT_FALSE(gdi::ReadAnswersStore(text, {f.queries[0]}, &read));
    other = f.queries;
    other[0].language = "el";  // another code page's language
    EXPECT_FALSE(gdi::ReadAnswersStore(text, other, &read));

    // Each change to what decided the answers makes them be worked out again.
    struct Change {
        const char* what;
        std::function<void(const Fixture&, const std::string& absent)> make;
    };
    const Change changes[] = {
        {"a configuration file edited", [](const Fixture& c, const std::string&) { Touch(c.config); }},
        {"a font dropped into a font folder",
         [](const Fixture& c, const std::string&) { Write(c.fonts + "/new.ttf", "x"); }},
        {"a configuration file made where there was none",
         [](const Fixture&, const std::string& absent) { Write(absent, "x"); }},
        {"the face file changed",
         [](const Fixture& c, const std::string&) { Write(c.face, "another face altogether"); }},
        {"the face file gone", [](const Fixture& c, const std::string&) { std::filesystem::remove(c.face); }},
        {"FONTCONFIG_FILE set",
         [](const Fixture& c, const std::string&) { setenv("FONTCONFIG_FILE", c.config.c_str(), 1); }},
        {"another language", [](const Fixture&, const std::string&) { setenv("LANG", "el_GR.UTF-8", 1); }},
    };
    const char* lang = getenv("LANG");
    const std::string saved_lang = lang ? lang : "";
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const std::string root = prefix_ + "/" + std::to_string(&change - changes);
        const Fixture c = MakeFixture(root);
        const std::string absent = root + "/not-yet.conf";
        const std::string kept = gdi::AnswersStoreText(c.answers, {c.config, c.fonts, absent});
        ASSERT_TRUE(gdi::ReadAnswersStore(kept, c.queries, &read));
        change.make(c, absent);
        EXPECT_FALSE(gdi::ReadAnswersStore(kept, c.queries, &read));
        unsetenv("FONTCONFIG_FILE");
        if (lang) setenv("LANG", saved_lang.c_str(), 1);
        else unsetenv("LANG");
    }
}

TEST_F(AnswersStoreTest, ADamagedStoreIsWorkedOutAgain) {
    const Fixture f = MakeFixture(prefix_);
    const std::string text = gdi::AnswersStoreText(f.answers, {f.config, f.fonts});
    std::vector<gdi::FontAnswer> read;
    ASSERT_TRUE(gdi::ReadAnswersStore(text, f.queries, &read));
    // Cut short anywhere, or a byte of it changed: not used.
    for (size_t cut = 0; cut < text.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(gdi::ReadAnswersStore(text.substr(0, cut), f.queries, &read));
        std::string damaged = text;
        damaged[cut] = damaged[cut] == '\n' ? 'x' : '\n';
        EXPECT_FALSE(gdi::ReadAnswersStore(damaged, f.queries, &read));
    }
    // The store file itself: damaged or a folder in its place, no answers and nothing lost.
    const std::string path = gdi::AnswersStorePath();
    ASSERT_FALSE(path.empty());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Write(path, text.substr(0, text.size() - 3));
    EXPECT_FALSE(gdi::StoredAnswers(f.queries, &read));
    Write(path, text);
    EXPECT_TRUE(gdi::StoredAnswers(f.queries, &read));
    SetDebugSetting("font_answers_store=0");
    EXPECT_FALSE(gdi::StoredAnswers(f.queries, &read));
}

// A start that finds no kept answers works them out in its child and keeps them; the next start takes
// them from disk, forks no child, and they are the answers fontconfig gives.
TEST_F(AnswersStoreTest, TheChildKeepsItsAnswersForTheNextStart) {
    auto start = [](int* children) {
        // Each start in a process of its own, as a program start is.
        int pipe_ends[2];
        EXPECT_EQ(pipe(pipe_ends), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipe_ends[0]);
            gdi::StartFontSetup();
            // The start-up child, if one was forked, is this process's only child (looked at, not reaped).
            siginfo_t info{};
            const bool forked = waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0;
            gdi::FaceChoice face;
            const bool matched = gdi::MatchFace(Font(16, "HELV"), &face);
            std::string line = std::string(forked ? "1" : "0") + (matched ? face.file : "");
            if (write(pipe_ends[1], line.data(), line.size()) < 0) _exit(2);
            exit(0);  // through the exit handlers, which reap a child still keeping its answers
        }
        close(pipe_ends[1]);
        std::string out;
        char buffer[4096];
        for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
        close(pipe_ends[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        *children += out.substr(0, 1) == "1";
        return out.size() > 1 ? out.substr(1) : std::string();
    };
    int children = 0;
    const std::string worked_out = start(&children);
    if (worked_out.empty()) GTEST_SKIP() << "no sans-serif font is installed";
    EXPECT_EQ(children, 1);
    std::ifstream kept(gdi::AnswersStorePath());
    ASSERT_TRUE(kept.good()) << "nothing kept in " << gdi::AnswersStorePath();
    EXPECT_EQ(start(&children), worked_out);
    EXPECT_EQ(children, 1);  // the second start forked none
    // The user's font folder made (where a user drops a font): worked out again, then kept again.
    const char* data_home = getenv("XDG_DATA_HOME");
    ASSERT_NE(data_home, nullptr);
    std::filesystem::create_directories(std::string(data_home) + "/fonts");
    EXPECT_EQ(start(&children), worked_out);
    EXPECT_EQ(children, 2);
    EXPECT_EQ(start(&children), worked_out);
    EXPECT_EQ(children, 2);
    // Switched off: worked out by a child again.
    SetDebugSetting("font_answers_store=0");
    EXPECT_EQ(start(&children), worked_out);
    EXPECT_EQ(children, 3);
}

}  // namespace
}  // namespace text_test
