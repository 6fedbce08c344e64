// Directory lists in list and combo boxes: what DlgDirList lists and changes into, what it leaves in
// the caller's buffer, what DlgDirSelect hands back, and refusals that change nothing.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "controls_fixture.h"

namespace ctltest {
namespace {

// Runs the directory-listing calls against a small tree of real files in the session's working
// directory and checks the entries, the current directory, the path label and the caller's buffer.
// SetUp opens a dialog with a label, two sorted list boxes and a sorted combo, creates the tree
// and records the starting directory. The tests compare with that record, because a successful
// listing with a path changes the current directory while a refused one must leave it alone.
constexpr int kPath = 51, kFiles = 52, kDirs = 53, kCombo = 54;
// DDL_EXCLUSIVE leaves ordinary files out, so only the kinds named beside it are listed.
constexpr UINT kDrivesAndDirs = DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY;

class DirListTest : public ControlsTest {
protected:
    void SetUp() override {
        Start({LText("", kPath, 6, 4, 150, 10, SS_NOPREFIX), ListBox(kFiles, 6, 16, 60, 80, LBS_SORT | WS_VSCROLL),
               ListBox(kDirs, 72, 16, 60, 80, LBS_SORT | WS_VSCROLL),
               Control("", kCombo, "COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, 140, 16, 70, 80)});
        namespace fs = std::filesystem;
        fs::path dir = S().WorkDir();
        for (const char* name : {"A.CRD", "B.CRD", "NOTES.TXT", "SUBDIR/INNER.CRD", "SUBDIR/INNER.TXT"}) {
            // The parent is created first because opening a stream does not create directories.
            // For names without a directory it is the working directory itself, which does no harm
            // if present.
            fs::create_directories((dir / name).parent_path());
            // The stream is a temporary and closes at the end of the statement, so the file is
            // complete on disk before anything is listed.
            std::ofstream(dir / name) << "x";
        }
        fs::create_directories(dir / "EMPTY");
        // Zero is success for this call, and drive 0 means the current drive.
        ASSERT_EQ(GetCurrentDir(0, start_dir_, sizeof start_dir_), 0);
    }
    std::vector<std::string> Entries(int id) { return S().Items(Item(id)); }
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
    std::string CurrentDir() {
        char dir[144] = "";
        GetCurrentDir(0, dir, sizeof dir);
        return dir;
    }
    static std::string Lower(std::string s) {
        AnsiLowerBuff(&s[0], UINT(s.size()));
        return s;
    }
    char start_dir_[144] = "";
};

TEST_F(DirListTest, FilesMatchThePatternAndEveryDirectoryAndDriveIsListed) {
    char pattern[16] = "*.crd";
    // The 0 in place of a label id means that no control is given the path.
    ASSERT_NE(DlgDirList(Dialog(), pattern, kFiles, 0, 0), 0);
    EXPECT_EQ(Entries(kFiles), (std::vector<std::string>{"A.CRD", "B.CRD"}));
    ASSERT_NE(DlgDirList(Dialog(), pattern, kDirs, kPath, kDrivesAndDirs), 0);
    std::vector<std::string> dirs = Entries(kDirs);
    EXPECT_TRUE(Has(dirs, "[SUBDIR]"));
    EXPECT_TRUE(Has(dirs, "[EMPTY]"));
    EXPECT_TRUE(Has(dirs, "[..]"));
    EXPECT_TRUE(Has(dirs, "[-c-]"));
    EXPECT_TRUE(Has(dirs, "[-z-]"));
    EXPECT_FALSE(Has(dirs, "A.CRD")) << "drives and directories only";
    EXPECT_FALSE(Has(dirs, "[.]"));
    // The label shows the directory in lower case, hence the conversion before comparing.
    EXPECT_EQ(S().Text(Item(kPath)), Lower(start_dir_));
    EXPECT_STREQ(pattern, "*.crd");
}

TEST_F(DirListTest, APathChangesIntoItsDirectoryAndLeavesOnlyThePattern) {
    char pattern[32] = "SUBDIR\\*.TXT";
    ASSERT_NE(DlgDirList(Dialog(), pattern, kFiles, kPath, 0), 0);
    // The directory part has been used up by the change, so the same buffer can be passed again
    // without descending twice.
    EXPECT_STREQ(pattern, "*.TXT");
    EXPECT_EQ(CurrentDir(), std::string(start_dir_) + "\\SUBDIR");
    EXPECT_EQ(Entries(kFiles), (std::vector<std::string>{"INNER.TXT"}));
    EXPECT_EQ(S().Text(Item(kPath)), Lower(CurrentDir()));
    // Back up with "..", and a bare directory with its backslash stands for all files.
    char up[32] = "..\\";
    // Nothing follows the backslash, so the pattern becomes "*.*". It is written back into the
    // buffer, which must have room for it.
    ASSERT_NE(DlgDirList(Dialog(), up, kFiles, 0, 0), 0);
    EXPECT_STREQ(up, "*.*");
    EXPECT_EQ(CurrentDir(), start_dir_);
    EXPECT_EQ(Entries(kFiles), (std::vector<std::string>{"A.CRD", "B.CRD", "NOTES.TXT"}));
}

TEST_F(DirListTest, APathThatDoesNotExistChangesNothing) {
    // A listing replaces what the list held, so this entry survives only if the call gives up
    // before touching the list.
    SendDlgItemMessage(Dialog(), kFiles, LB_ADDSTRING, 0, LPARAM("KEPT"));
    // Three ways to fail: a directory that is missing, a drive that is missing, and a file used as
    // a directory.
    for (const char* bad : {"NOWHERE\\*.CRD", "Q:\\*.*", "A.CRD\\*.*"}) {
        char pattern[32];
        lstrcpy(pattern, bad);
        EXPECT_EQ(DlgDirList(Dialog(), pattern, kFiles, kPath, 0), 0) << bad;
        EXPECT_STREQ(pattern, bad);
        EXPECT_EQ(CurrentDir(), start_dir_) << bad;
        EXPECT_EQ(Entries(kFiles), (std::vector<std::string>{"KEPT"})) << bad;
    }
}

TEST_F(DirListTest, SelectHandsBackNamesDirectoriesAndDrives) {
    char pattern[16] = "*.*";
    ASSERT_NE(DlgDirList(Dialog(), pattern, kDirs, 0, kDrivesAndDirs | DDL_READWRITE), 0);
    // The listing holds no files, so a plain name is added by hand to cover the FALSE result.
    SendDlgItemMessage(Dialog(), kDirs, LB_ADDSTRING, 0, LPARAM("B.CRD"));
    struct {
        const char* entry;
        const char* out;
        BOOL special;
    } cases[] = {{"[SUBDIR]", "SUBDIR\\", TRUE}, {"[-c-]", "c:", TRUE}, {"B.CRD", "B.CRD", FALSE}};
    // The result tells the caller whether to change directory or open a file. Brackets are
    // stripped and a directory gains a backslash, while "[-c-]" loses its dashes too and gains a
    // colon, so the text can go in front of a pattern.
    for (const auto& c : cases) {
        SendDlgItemMessage(Dialog(), kDirs, LB_SELECTSTRING, WPARAM(-1), LPARAM(c.entry));
        char out[16] = "";
        EXPECT_EQ(DlgDirSelect(Dialog(), out, kDirs), c.special) << c.entry;
        EXPECT_STREQ(out, c.out);
    }
    SendDlgItemMessage(Dialog(), kDirs, LB_SETCURSEL, WPARAM(-1), 0);
    // With no selection the buffer must stay as it was, so it starts with text that a stray write
    // would alter.
    char untouched[16] = "same";
    EXPECT_FALSE(DlgDirSelect(Dialog(), untouched, kDirs)) << "nothing selected";
    EXPECT_STREQ(untouched, "same");
}

TEST_F(DirListTest, AnEntryTooLongForADosNameIsCutAndWritesNothingPastIt) {
    SendDlgItemMessage(Dialog(), kFiles, LB_ADDSTRING, 0, LPARAM("[A-DIRECTORY-NAME-FAR-TOO-LONG]"));
    SendDlgItemMessage(Dialog(), kFiles, LB_SETCURSEL, 0, 0);
    char buffer[24];
    // The filler shows how far the call writes: 14 characters at 0 to 13, the null at 14, and '#'
    // from 15 on.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_TRUE(DlgDirSelect(Dialog(), buffer, kFiles));
    EXPECT_EQ(std::strlen(buffer), 14u);
    // The entry is cut to "A-DIRECTORY-NA", and the closing backslash is lost with the rest.
    EXPECT_EQ(std::string(buffer), std::string("A-DIRECTORY-NAME-FAR-TOO-LONG\\").substr(0, 14));
    for (size_t i = 15; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << i;
}

TEST_F(DirListTest, TheComboFormsListAndSelectTheSameWay) {
    char pattern[16] = "*.CRD";
    ASSERT_NE(DlgDirListComboBox(Dialog(), pattern, kCombo, kPath, DDL_DIRECTORY), 0);
    std::vector<std::string> entries = Entries(kCombo);
    EXPECT_TRUE(Has(entries, "A.CRD"));
    EXPECT_TRUE(Has(entries, "[SUBDIR]"));
    EXPECT_FALSE(Has(entries, "NOTES.TXT"));
    // Selecting goes by prefix, so part of the bracketed name is enough.
    SendDlgItemMessage(Dialog(), kCombo, CB_SELECTSTRING, WPARAM(-1), LPARAM("[SUB"));
    char out[16] = "";
    EXPECT_TRUE(DlgDirSelectComboBox(Dialog(), out, kCombo));
    EXPECT_STREQ(out, "SUBDIR\\");
    LRESULT last = SendDlgItemMessage(Dialog(), kCombo, CB_DIR, 0, LPARAM("*.TXT"));
    // CB_DIR returns the index of the last entry added. NOTES.TXT is the one match in this
    // directory, so that must be where a search finds it in the sorted list.
    EXPECT_EQ(last, SendDlgItemMessage(Dialog(), kCombo, CB_FINDSTRING, WPARAM(-1), LPARAM("NOTES.TXT")));
    EXPECT_EQ(SendDlgItemMessage(Dialog(), kFiles, LB_DIR, 0, LPARAM("*.XYZ")), LB_ERR) << "nothing added";
}

}  // namespace
}  // namespace ctltest
