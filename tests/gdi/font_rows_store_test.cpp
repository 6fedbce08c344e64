// The rows a face's glyphs reach, kept on disk between runs: a kept answer is used, but only for the
// very file, size and flags it was made for, and a damaged store is worked out again.
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gdi/font_rows_store.h"
#include "text_fixture.h"

namespace text_test {
namespace {

using RowsStoreTest = TextTest;

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every kept line given these rows instead.
void RewriteRows(const std::string& path, const char* rows) {
    std::istringstream lines(ReadAll(path));
    std::string line, out;
    while (std::getline(lines, line)) out += line.substr(0, line.rfind('\t') + 1) + rows + "\n";
    std::ofstream(path, std::ios::trunc) << out;
}

TEST_F(RowsStoreTest, AKeptAnswerIsUsedForItsOwnFileSizeAndFlagsOnly) {
    gdi::FaceChoice face;
    ASSERT_TRUE(gdi::MatchFace(Font(-20), &face));
    // A copy of the face file of our own, whose change time the test can move.
    const std::string copy = prefix_ + "/face.ttf";
    std::filesystem::copy_file(face.file, copy);
    face.file = copy;

    auto first = gdi::RealizedFont::Create(face, Font(-20), true);
    ASSERT_NE(first, nullptr);
    const TEXTMETRIC worked_out = first->Metrics();
    const std::string store = gdi::RowsStorePath();
    ASSERT_NE(ReadAll(store).find(copy), std::string::npos) << "nothing kept in " << store;

    // The next start reads what was kept: rows of 50 above the baseline make a cell of that much.
    RewriteRows(store, "50 3");
    gdi::ForgetStoredRows();
    auto kept = gdi::RealizedFont::Create(face, Font(-20), true);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Metrics().tmAscent, 50);

    // Another size, the other flags, or the file changed since: worked out afresh.
    gdi::ForgetStoredRows();
    auto crisp = gdi::RealizedFont::Create(face, Font(-20), false);
    ASSERT_NE(crisp, nullptr);
    EXPECT_LT(crisp->Metrics().tmAscent, 30);
    auto larger = gdi::RealizedFont::Create(face, Font(-21), true);
    ASSERT_NE(larger, nullptr);
    EXPECT_LT(larger->Metrics().tmAscent, 30);
    struct timespec times[2] = {{0, UTIME_NOW}, {1000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
    gdi::ForgetStoredRows();
    auto changed = gdi::RealizedFont::Create(face, Font(-20), true);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->Metrics().tmAscent, worked_out.tmAscent);
    EXPECT_EQ(changed->Metrics().tmHeight, worked_out.tmHeight);
}

TEST_F(RowsStoreTest, ADamagedStoreIsWorkedOutAgain) {
    gdi::FaceChoice face;
    ASSERT_TRUE(gdi::MatchFace(Font(-20), &face));
    auto first = gdi::RealizedFont::Create(face, Font(-20), true);
    ASSERT_NE(first, nullptr);
    const TEXTMETRIC worked_out = first->Metrics();
    const std::string store = gdi::RowsStorePath();
    for (const char* damage : {"50", "x 3", "50 3 7", "-5 3", "50 99999999", "50 3\r"}) {
        SCOPED_TRACE(damage);
        RewriteRows(store, damage);
        gdi::ForgetStoredRows();
        auto again = gdi::RealizedFont::Create(face, Font(-20), true);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->Metrics().tmAscent, worked_out.tmAscent);
        EXPECT_EQ(again->Metrics().tmHeight, worked_out.tmHeight);
    }
    // A line cut short by a writer that did not finish is not read either.
    RewriteRows(store, "50 3");
    const std::string text = ReadAll(store);
    std::ofstream(store, std::ios::trunc) << text.substr(0, text.find('\n'));
    gdi::ForgetStoredRows();
    auto cut = gdi::RealizedFont::Create(face, Font(-20), true);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Metrics().tmAscent, worked_out.tmAscent);
}

}  // namespace
}  // namespace text_test
