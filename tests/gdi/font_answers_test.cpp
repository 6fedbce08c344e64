// fontconfig's answers worked out by a child process at start: what it sends reads back whole or not
// at all, a child that fails gives no answers, and the answers are the ones each query asked for.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

#include "gdi/font_answers.h"
#include "text_fixture.h"

namespace text_test {
namespace {

gdi::FaceChoice Face(const char* file, int index, const char* family, bool bold) {
    gdi::FaceChoice face;
    face.file = file;
    face.index = index;
    face.family = family;
    face.face_class = gdi::FaceClass::Serif;
    face.bold = bold;
    return face;
}

gdi::FontAnswer Answer(const char* family, gdi::FaceClass face_class, int weight, bool italic,
                       std::optional<gdi::FaceChoice> face) {
    gdi::FontAnswer answer;
    answer.query.family = family;
    answer.query.face_class = face_class;
    answer.query.weight = weight;
    answer.query.italic = italic;
    answer.face = std::move(face);
    return answer;
}

std::vector<gdi::FontAnswer> SomeAnswers() {
    std::vector<gdi::FontAnswer> answers;
    answers.push_back(Answer("", gdi::FaceClass::Sans, FW_NORMAL, false, Face("/fonts/a b.ttf", 0, "A: B", false)));
    answers.push_back(
        Answer("named:family", gdi::FaceClass::Serif, FW_BOLD, true, Face("/fonts/12:34.ttc", 3, "", true)));
    answers.push_back(Answer("", gdi::FaceClass::Mono, 1000, true, std::nullopt));
    answers[1].query.language = "zh-tw";
    return answers;
}

void ExpectSame(const std::vector<gdi::FontAnswer>& got, const std::vector<gdi::FontAnswer>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].query.family, want[i].query.family);
        EXPECT_EQ(got[i].query.face_class, want[i].query.face_class);
        EXPECT_EQ(got[i].query.weight, want[i].query.weight);
        EXPECT_EQ(got[i].query.italic, want[i].query.italic);
        EXPECT_EQ(got[i].query.language, want[i].query.language);
        ASSERT_EQ(got[i].face.has_value(), want[i].face.has_value());
        if (!want[i].face) continue;
        EXPECT_EQ(got[i].face->file, want[i].face->file);
        EXPECT_EQ(got[i].face->index, want[i].face->index);
        EXPECT_EQ(got[i].face->family, want[i].face->family);
        EXPECT_EQ(got[i].face->face_class, want[i].face->face_class);
        EXPECT_EQ(got[i].face->bold, want[i].face->bold);
        EXPECT_EQ(got[i].face->italic, want[i].face->italic);
    }
}

TEST(FontAnswers, WhatIsSentReadsBackWholeOrNotAtAll) {
    const std::string bytes = gdi::EncodeAnswers(SomeAnswers());
    std::vector<gdi::FontAnswer> read;
    ASSERT_TRUE(gdi::DecodeAnswers(bytes, &read));
    ExpectSame(read, SomeAnswers());

    // Cut anywhere inside the last answer, or damaged: nothing is read.
    const std::vector<gdi::FontAnswer> untouched = read;
    const std::string last = gdi::EncodeAnswers({SomeAnswers().back()});
    for (size_t cut = bytes.size() - last.size() + 1; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(gdi::DecodeAnswers(bytes.substr(0, cut), &read));
    }
    auto f = [](const std::string& field) { return std::to_string(field.size()) + ":" + field; };
    const std::string damaged[] = {
        "x:",                                          // no length
        "99999:",                                      // longer than anything sent
        f("") + f("3") + f("400") + f("0") + f("0"),   // a class that does not exist
        f("") + f("0") + f("400") + f("2") + f("0"),   // italic neither 0 nor 1
        f("") + f("0") + f("1200") + f("0") + f("0"),  // a weight beyond 1000
        f("") + f("0") + f("4x0") + f("0") + f("0"),   // not a number
        f("") + f("0") + f("400") + f("0") + f("1") + f("") + f("0") + f("x") + f("0") + f("0") + f("0"),  // no path
        f("") + f("0") + f("400"),  // an answer cut short
    };
    for (const std::string& bytes_in : damaged) {
        SCOPED_TRACE(bytes_in);
        EXPECT_FALSE(gdi::DecodeAnswers(bytes_in, &read));
    }
    ExpectSame(read, untouched);
}

TEST(FontAnswers, TheChildsAnswersAreTakenAndTheChildReaped) {
    const std::vector<gdi::FontAnswer> answers = SomeAnswers();
    std::vector<gdi::FontQuery> queries;
    for (const gdi::FontAnswer& answer : answers) queries.push_back(answer.query);
    ASSERT_TRUE(gdi::StartAnswerProcess(queries, [](const gdi::FontQuery& query, gdi::FaceChoice* face) {
        for (const gdi::FontAnswer& answer : SomeAnswers())
            if (answer.query.family == query.family && answer.query.face_class == query.face_class && answer.face) {
                *face = *answer.face;
                return true;
            }
        return false;
    }));
    EXPECT_FALSE(gdi::StartAnswerProcess(queries, [](const gdi::FontQuery&, gdi::FaceChoice*) { return false; }));
    ExpectSame(gdi::TakeAnswers(), answers);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // no child left, not even ended and unreaped
    EXPECT_TRUE(gdi::TakeAnswers().empty());       // taken once
}

TEST(FontAnswers, AChildThatFailsGivesNoAnswers) {
    const std::vector<gdi::FontQuery> queries = {{"", gdi::FaceClass::Sans, FW_NORMAL, false, ""}};
    ASSERT_TRUE(
        gdi::StartAnswerProcess(queries, [](const gdi::FontQuery&, gdi::FaceChoice*) -> bool { std::_Exit(3); }));
    EXPECT_TRUE(gdi::TakeAnswers().empty());
}

TEST(FontAnswers, NoChildIsForkedFromAProcessWithThreads) {
    std::thread([] {}).join();
    const std::vector<gdi::FontQuery> queries = {{"", gdi::FaceClass::Sans, FW_NORMAL, false, ""}};
    EXPECT_FALSE(gdi::StartAnswerProcess(queries, [](const gdi::FontQuery&, gdi::FaceChoice*) { return true; }));
    EXPECT_TRUE(gdi::TakeAnswers().empty());
}

// The child's answers stand for the queries they were made for: each class and weight its own face.
TEST(FontAnswers, TheStartUpAnswersMatchTheirRequests) {
    gdi::StartFontSetup();
    gdi::FaceChoice sans, sans_bold, serif, mono_bold;
    if (!gdi::MatchFace(Font(16, "HELV"), &sans)) GTEST_SKIP() << "no sans-serif font is installed";
    ASSERT_TRUE(gdi::MatchFace(Font(16, "HELV", FW_BOLD), &sans_bold));
    ASSERT_TRUE(gdi::MatchFace(Font(16, "TMS RMN"), &serif));
    ASSERT_TRUE(gdi::MatchFace(Font(16, "COURIER", FW_BOLD), &mono_bold));
    EXPECT_EQ(sans.face_class, gdi::FaceClass::Sans);
    EXPECT_EQ(serif.face_class, gdi::FaceClass::Serif);
    EXPECT_EQ(mono_bold.face_class, gdi::FaceClass::Mono);
    EXPECT_FALSE(sans.bold);
    EXPECT_NE(sans.file, sans_bold.file);
    if (sans_bold.bold) {
        EXPECT_NE(sans_bold.file, mono_bold.file);
    }
    EXPECT_NE(sans.file, serif.file);
    // A family asked for by its own name was not among the child's queries: matched here.
    gdi::FaceChoice named;
    ASSERT_TRUE(gdi::MatchFace(Font(16, sans.family.c_str()), &named));
    EXPECT_EQ(named.family, sans.family);
}

}  // namespace
}  // namespace text_test
