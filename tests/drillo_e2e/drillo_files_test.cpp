// Drillo's card list files end to end: Save as, New and Open through the real dialogs, the question
// before a list is discarded, the replace question, and the refusals of the File Open dialog.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "automation/harness.h"
#include "drillo.h"
#include "drilloc.h"
#include "drillod.h"
#include "drillof.h"
#include "drillog.h"
#include "kernel/dos_names.h"
#include "user/user_internal.h"

namespace {

namespace fs = std::filesystem;

const char kShots[] = "/tmp/drillo-files-shots";

HWND MainWindow() {
    for (HWND hwnd : user::TopLevelWindows())
        if (GetMenu(hwnd) && IsWindowVisible(hwnd)) return hwnd;
    return 0;
}

std::string HostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PutHostFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

bool Grayed(automation::Session& s, HWND main, UINT id) { return (s.MenuState(main, id) & MF_GRAYED) != 0; }

class DrilloFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("drillo-files-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "cards");
        fs::create_directories(kShots);
        automation::Options options;
        options.workdir = dir_.string();
        s_ = std::make_unique<automation::Session>(WinMain, DrilloResources(), options);
        s_->Press(VK_ESCAPE);  // the About box
        main_ = MainWindow();
        ASSERT_NE(main_, 0);
    }
    void TearDown() override {
        s_.reset();
        fs::remove_all(dir_);
    }

    // Three cards with bytes after their texts' terminators, made through the card list's own calls,
    // and settings other than the New command's.
    void MakeCards() {
        const char* words[3][2] = {{"uno", "one"}, {"dos", "two"}, {"tres", "three"}};
        for (int i = 0; i < 3; i++) {
            ASSERT_TRUE(card.Add());
            card.LockUp();
            std::memset(card.Getcard(), 'a' + i, sizeof(CARD_CLASS::CARD_STRUCT));
            lstrcpy(card.Getfronttext(), words[i][0]);
            lstrcpy(card.Getbacktext(), words[i][1]);
            lstrcpy(card.Getfrontbmp(), "");
            card.Setfrontcolor(int16_t(i + 1));
            card.Setbackcolor(12);
            card.LockDown();
        }
        global.Setcards(2);
        global.Setall(0);
        global.Setsimple(0);
        global.Setbuttons(3);
        global.Setfrontflag(5);
    }
    std::string Records() {
        std::string bytes;
        card.LockUp();
        for (int16_t i = 0; i < int16_t(card.Getlen()); i++) bytes.append(card.Getp_struct(i), 98);
        card.LockDown();
        return bytes;
    }
    std::string Settings() {
        char text[80];
        wsprintf(text, "%d %u %u %u %u %u %u %u %u", global.Getcards(), global.Getall(), global.Getsimple(),
                 global.Getdfrontcolor(), global.Getfrontflag(), global.Getdbackcolor(), global.Getbackflag(),
                 global.Getvertical(), global.Getbuttons());
        return text;
    }
    // A command of the main window, as its menu item would send it (Save and Save as are grayed until
    // the card editor has made cards; these tests make them through the card list's calls).
    void Command(UINT id) {
        PostMessage(main_, WM_COMMAND, id, 0);
        s_->Nudge();
    }
    // The index of an entry in a list box of the dialog; fails the test when it is not there.
    int Entry(HWND dialog, int list, const std::string& text) {
        std::vector<std::string> items = s_->Items(s_->Control(dialog, list));
        auto at = std::find(items.begin(), items.end(), text);
        EXPECT_NE(at, items.end()) << text << " is not in list " << list;
        return at == items.end() ? 0 : int(at - items.begin());
    }
    void DoubleClickEntry(HWND dialog, int list, const std::string& text) {
        HWND box = s_->Control(dialog, list);
        RECT r;
        SendMessage(box, LB_GETITEMRECT, WPARAM(Entry(dialog, list, text)), LPARAM(&r));
        s_->DoubleClick(box, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void ClickEntry(HWND dialog, int list, const std::string& text) {
        HWND box = s_->Control(dialog, list);
        RECT r;
        SendMessage(box, LB_GETITEMRECT, WPARAM(Entry(dialog, list, text)), LPARAM(&r));
        s_->Click(box, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Replaces the name field's text, as a user selecting it all and typing does.
    void TypeName(HWND dialog, const std::string& text) {
        HWND field = s_->Control(dialog, 50);
        s_->Click(field);
        SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
        s_->Press(VK_DELETE);
        s_->Type(text);
    }
    // The message box on top (captioned "Quizzle", not the main window) and its text.
    HWND MessageBoxWindow() {
        HWND box = s_->ActiveWindow();
        EXPECT_NE(box, main_);
        EXPECT_EQ(s_->Caption(box), "Quizzle");
        return box;
    }
    std::string MessageText(HWND box) { return s_->Text(GetDlgItem(box, 0xFFFF)); }
    // Saves the cards made so far under name in the work folder, through the Save as dialog.
    void SaveAs(const std::string& name) {
        Command(IDM_SAVEAS);
        HWND saveas = s_->Window("File Save as");
        TypeName(saveas, name);
        s_->Press(VK_RETURN);
        EXPECT_FALSE(IsWindow(saveas));
    }
    // Opens a file of the current directory by typing its name in the File Open dialog.
    void OpenByName(const std::string& name) {
        s_->ChooseMenu(main_, {"File", "Open..."});
        HWND open = s_->Window("File Open");
        TypeName(open, name);
        s_->Press(VK_RETURN);
        EXPECT_FALSE(IsWindow(open));
    }
    void Shot(const std::string& name) { s_->Screenshot(std::string(kShots) + "/" + name + ".png"); }

    fs::path dir_;
    std::unique_ptr<automation::Session> s_;
    HWND main_ = 0;
};

TEST_F(DrilloFiles, SaveAsNewOpenBringsEveryCardAndSettingBack) {
    MakeCards();
    const std::string records = Records();
    const std::string settings = Settings();

    Command(IDM_SAVEAS);
    HWND saveas = s_->Window("File Save as");
    EXPECT_EQ(s_->Text(s_->Control(saveas, 50)), "*.crd");
    EXPECT_EQ(s_->Focus(), s_->Control(saveas, 50));
    Shot("saveas");
    TypeName(saveas, "cards\\spanish");
    s_->Press(VK_RETURN);
    EXPECT_FALSE(IsWindow(saveas));
    const std::string file = HostFile(dir_ / "cards" / "SPANISH.CRD");
    ASSERT_EQ(file.size(), 24u + 3 * 98);
    EXPECT_EQ(file.substr(24), records);
    EXPECT_EQ(global.Getfilename()[0], 0) << "Save as does not make the file the opened one";

    s_->ChooseMenu(main_, {"File", "New..."});
    HWND question = s_->Window("Quizzle");
    EXPECT_NE(question, main_);
    s_->ClickControl(question, IDNO);
    EXPECT_EQ(card.Getlen(), 0u);
    EXPECT_TRUE(Grayed(*s_, main_, IDM_RUN));

    s_->ChooseMenu(main_, {"File", "Open..."});
    HWND open = s_->Window("File Open");
    Shot("open");
    EXPECT_EQ(s_->Text(s_->Control(open, 50)), "*.crd");
    DoubleClickEntry(open, 53, "[CARDS]");
    EXPECT_EQ(s_->Items(s_->Control(open, 52)), std::vector<std::string>{"SPANISH.CRD"});
    Shot("open_cards");
    DoubleClickEntry(open, 52, "SPANISH.CRD");
    EXPECT_FALSE(IsWindow(open));

    EXPECT_EQ(Records(), records);
    EXPECT_EQ(Settings(), settings);
    char expected[96];
    ASSERT_EQ(GetCurrentDir(0, expected, sizeof expected), 0);
    EXPECT_EQ(std::string(global.Getfilename()), std::string(expected) + "\\SPANISH.CRD");
    EXPECT_FALSE(Grayed(*s_, main_, IDM_SAVE));
    EXPECT_FALSE(Grayed(*s_, main_, IDM_SAVEAS));
    EXPECT_FALSE(Grayed(*s_, main_, IDM_RUN));
}

// The whole road as a person takes it: cards made in the card list editor, saved through the menu,
// the program ended; started again, the file opened, every card back.
TEST(DrilloFilesStory, MakeSaveQuitStartAgainOpen) {
    const fs::path dir = fs::temp_directory_path() / ("drillo-story-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    automation::Options options;
    options.workdir = dir.string();
    const char* words[][2] = {{"gato", "cat"}, {"perro", "dog"}, {"p\u00e1jaro", "bird"}};
    {
        card.Free();
        automation::Session s(WinMain, DrilloResources(), options);
        s.Press(VK_ESCAPE);
        HWND main = MainWindow();
        s.Ctrl('e');
        HWND edit = s.Window("Cards Edit");
        for (const auto& w : words) {
            s.ClickControl(edit, IDD_ADD);
            s.Type(w[0]);
            s.Press(VK_TAB);
            s.Type(w[1]);
            s.Press(VK_RETURN);
        }
        s.ClickControl(edit, IDOK);
        s.ChooseMenu(main, {"File", "Save as..."});
        HWND saveas = s.Window("File Save as");
        s.Type("mine");
        s.Press(VK_RETURN);
        EXPECT_FALSE(IsWindow(saveas));
        s.Ctrl('x');
        EXPECT_FALSE(s.Running());
    }
    ASSERT_TRUE(fs::exists(dir / "MINE.CRD"));
    card.Free();
    automation::Session s(WinMain, DrilloResources(), options);
    s.Press(VK_ESCAPE);
    HWND main = MainWindow();
    s.ChooseMenu(main, {"File", "Open..."});
    HWND open = s.Window("File Open");
    HWND files = s.Control(open, 52);
    ASSERT_EQ(s.Items(files), std::vector<std::string>{"MINE.CRD"});
    RECT r;
    SendMessage(files, LB_GETITEMRECT, 0, LPARAM(&r));
    s.DoubleClick(files, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_FALSE(IsWindow(open));
    s.Ctrl('e');
    HWND edit = s.Window("Cards Edit");
    const std::vector<std::string> entries = s.Items(s.Control(edit, IDD_CARDLIST));
    ASSERT_EQ(entries.size(), 3u);
    for (size_t i = 0; i < 3; i++) EXPECT_NE(entries[i].find(words[i][0]), std::string::npos) << entries[i];
    s.ClickControl(edit, IDOK);
    card.LockUp();
    for (int16_t i = 0; i < 3; i++) {
        char back[96];
        AnsiToUtf8(card.Getbacktext(i), back, sizeof back);
        EXPECT_EQ(std::string(back), words[i][1]);
    }
    card.LockDown();
    fs::remove_all(dir);
}

TEST_F(DrilloFiles, SaveCurrentCardListAnsweredCancelNoAndYes) {
    MakeCards();
    const std::string records = Records();

    // Cancel stops New: nothing changes.
    s_->ChooseMenu(main_, {"File", "New..."});
    HWND question = MessageBoxWindow();
    EXPECT_EQ(MessageText(question), "Save current card list?");
    s_->ClickControl(question, IDCANCEL);
    EXPECT_EQ(Records(), records);

    // No goes on to the File Open dialog without saving; cancelling it leaves the list.
    s_->ChooseMenu(main_, {"File", "Open..."});
    s_->ClickControl(MessageBoxWindow(), IDNO);
    HWND open = s_->Window("File Open");
    s_->ClickControl(open, IDCANCEL);
    EXPECT_EQ(Records(), records);
    EXPECT_TRUE(fs::is_empty(dir_ / "cards"));

    // Yes, and then the Save as dialog cancelled: the list was not saved, so New does not throw it
    // away.
    s_->ChooseMenu(main_, {"File", "New..."});
    s_->ClickControl(MessageBoxWindow(), IDYES);
    s_->ClickControl(s_->Window("File Save as"), IDCANCEL);
    EXPECT_EQ(Records(), records);
    EXPECT_EQ(s_->ActiveWindow(), main_);
    EXPECT_TRUE(fs::is_empty(dir_ / "cards"));

    // Yes saves first: no file has been opened, so Save goes through the Save as dialog; then New
    // empties the list.
    s_->ChooseMenu(main_, {"File", "New..."});
    s_->ClickControl(MessageBoxWindow(), IDYES);
    HWND saveas = s_->Window("File Save as");
    TypeName(saveas, "kept");
    s_->Press(VK_RETURN);
    EXPECT_EQ(HostFile(dir_ / "KEPT.CRD").substr(24), records);
    EXPECT_EQ(card.Getlen(), 0u);
    EXPECT_EQ(s_->ActiveWindow(), main_);
}

TEST_F(DrilloFiles, SaveAfterOpenAsksToReplaceAndNoLeavesTheFile) {
    MakeCards();
    SaveAs("spanish");
    const std::string saved = HostFile(dir_ / "SPANISH.CRD");
    card.Free();
    OpenByName("spanish.crd");
    ASSERT_EQ(card.Getlen(), 3u);

    card.LockUp();
    lstrcpy(card.Getfronttext(0), "cinco");
    card.LockDown();
    s_->Ctrl('s');
    HWND question = MessageBoxWindow();
    EXPECT_EQ(MessageText(question), "Replace existing SPANISH.CRD");
    s_->ClickControl(question, IDNO);
    EXPECT_EQ(HostFile(dir_ / "SPANISH.CRD"), saved);

    s_->Ctrl('s');
    s_->ClickControl(MessageBoxWindow(), IDYES);
    const std::string now = HostFile(dir_ / "SPANISH.CRD");
    ASSERT_EQ(now.size(), saved.size());
    EXPECT_EQ(std::string(now.c_str() + 24 + 2), "cinco");

    // New keeps the file name: the next Save still goes to SPANISH.CRD after the question.
    s_->ChooseMenu(main_, {"File", "New..."});
    s_->ClickControl(MessageBoxWindow(), IDNO);
    MakeCards();
    Command(IDM_SAVE);
    EXPECT_EQ(MessageText(MessageBoxWindow()), "Replace existing SPANISH.CRD");
    s_->Press(VK_ESCAPE);
}

TEST_F(DrilloFiles, OpenDialogPatternsDirectoriesAndRefusals) {
    for (const char* name : {"A.CRD", "B.CRD", "NOTES.TXT", "cards/B.CRD", "cards/C.CRD"})
        PutHostFile(dir_ / name, std::string("\x1D\x0A") + std::string(22, '\0'));
    OpenByName("a.crd");
    ASSERT_EQ(card.Getlen(), 0u);
    EXPECT_TRUE(Grayed(*s_, main_, IDM_SAVE)) << "a file without cards leaves Save, Save as and Run gray";
    EXPECT_TRUE(Grayed(*s_, main_, IDM_SAVEAS));
    EXPECT_TRUE(Grayed(*s_, main_, IDM_RUN));
    const std::string chosen = fc.Getfilename();
    const OFSTRUCT chosen_of = fc.of;

    s_->ChooseMenu(main_, {"File", "Open..."});
    HWND open = s_->Window("File Open");
    HWND files = s_->Control(open, 52);
    EXPECT_EQ(s_->Items(files), (std::vector<std::string>{"A.CRD", "B.CRD"}));
    char current[144];
    GetCurrentDir(0, current, sizeof current);
    EXPECT_EQ(s_->Text(s_->Control(open, 51)), AnsiLower(current));
    Entry(open, 53, "[CARDS]");
    const int beeps = s_->Beeps();

    // A wildcard pattern lists its files and stays.
    TypeName(open, "*.TXT");
    s_->Press(VK_RETURN);
    EXPECT_TRUE(IsWindow(open));
    EXPECT_EQ(s_->Items(files), std::vector<std::string>{"NOTES.TXT"});
    EXPECT_EQ(s_->Text(s_->Control(open, 50)), "*.txt");

    // A subdirectory's name makes it current, without a beep; a path ending in a backslash too.
    TypeName(open, "*.crd");
    s_->Press(VK_RETURN);
    TypeName(open, "cards");
    s_->Press(VK_RETURN);
    EXPECT_TRUE(IsWindow(open));
    EXPECT_EQ(s_->Items(files), (std::vector<std::string>{"B.CRD", "C.CRD"}));
    TypeName(open, "..\\");
    s_->Press(VK_RETURN);
    EXPECT_EQ(s_->Items(files), (std::vector<std::string>{"A.CRD", "B.CRD"}));
    EXPECT_EQ(s_->Beeps(), beeps);

    // A name without an extension means a file without one; a name is cut at its first blank; a
    // pattern in a directory that does not exist: each a beep, the dialog stays.
    for (const char* refused : {"a", "A verbs.crd", "nowhere\\*.crd", "zzz.crd"}) {
        TypeName(open, refused);
        s_->Press(VK_RETURN);
        EXPECT_TRUE(IsWindow(open)) << refused;
    }
    EXPECT_EQ(s_->Beeps(), beeps + 4);

    // An empty name field disables OK.
    TypeName(open, "");
    EXPECT_FALSE(s_->Enabled(s_->Control(open, IDOK)));
    s_->Type("b");
    EXPECT_TRUE(s_->Enabled(s_->Control(open, IDOK)));

    // A name picked in the file list becomes the pattern for the next directory.
    ClickEntry(open, 52, "B.CRD");
    EXPECT_EQ(s_->Text(s_->Control(open, 50)), "b.crd");
    DoubleClickEntry(open, 53, "[CARDS]");
    EXPECT_EQ(s_->Items(files), std::vector<std::string>{"B.CRD"});

    // Cancel: the directory stays current, and the file chosen before is still the one Save writes.
    s_->ClickControl(open, IDCANCEL);
    EXPECT_FALSE(IsWindow(open));
    char dir[144];
    GetCurrentDir(0, dir, sizeof dir);
    EXPECT_EQ(std::string(dir).substr(std::string(dir).rfind('\\')), "\\CARDS");
    EXPECT_EQ(std::string(fc.Getfilename()), chosen);
    EXPECT_EQ(std::memcmp(&fc.of, &chosen_of, sizeof chosen_of), 0);
}

TEST_F(DrilloFiles, SaveAsRefusesAReadOnlyFileAndKeepsAWritableOne) {
    MakeCards();
    PutHostFile(dir_ / "LOCKED.CRD", "old");
    fs::permissions(dir_ / "LOCKED.CRD", fs::perms::owner_read | fs::perms::group_read);
    Command(IDM_SAVEAS);
    HWND saveas = s_->Window("File Save as");
    const int beeps = s_->Beeps();
    TypeName(saveas, "locked");
    s_->Press(VK_RETURN);
    EXPECT_TRUE(IsWindow(saveas));
    EXPECT_EQ(s_->Beeps(), beeps + 1);
    EXPECT_EQ(HostFile(dir_ / "LOCKED.CRD"), "old");

    // Into a subdirectory by double click; an existing writable file is written over without a question.
    DoubleClickEntry(saveas, 53, "[CARDS]");
    EXPECT_EQ(s_->Text(s_->Control(saveas, 50)), "*.crd");
    PutHostFile(dir_ / "cards" / "OLD.CRD", "old");
    TypeName(saveas, "old.crd");
    s_->Press(VK_RETURN);
    EXPECT_FALSE(IsWindow(saveas));
    EXPECT_EQ(HostFile(dir_ / "cards" / "OLD.CRD").size(), 24u + 3 * 98);
    EXPECT_EQ(s_->ActiveWindow(), main_);
}

TEST_F(DrilloFiles, LongHostNamesAreReachedByTheirAliasesAndStayTheSameFile) {
    MakeCards();
    SaveAs("seed");
    const std::string seed = HostFile(dir_ / "SEED.CRD");
    fs::create_directories(dir_ / "My Card Lists");
    PutHostFile(dir_ / "My Card Lists" / "Spanish Verbs.crd", seed);
    PutHostFile(dir_ / "My Card Lists" / "spanish nouns.crd", "not a card list");
    card.Free();

    s_->ChooseMenu(main_, {"File", "Open..."});
    HWND open = s_->Window("File Open");
    std::vector<std::string> dirs = s_->Items(s_->Control(open, 53));
    auto lists = std::find_if(dirs.begin(), dirs.end(), [](const std::string& d) { return d.rfind("[MYC", 0) == 0; });
    ASSERT_NE(lists, dirs.end());
    DoubleClickEntry(open, 53, *lists);
    std::vector<std::string> files = s_->Items(s_->Control(open, 52));
    ASSERT_EQ(files.size(), 2u);
    Shot("open_long_names");
    const std::string verbs = kernel::DosNameOf((dir_ / "My Card Lists").string(), "Spanish Verbs.crd");
    const std::string nouns = kernel::DosNameOf((dir_ / "My Card Lists").string(), "spanish nouns.crd");
    EXPECT_EQ(files, (std::vector<std::string>{std::min(verbs, nouns), std::max(verbs, nouns)}));
    // The one that is not a card list: its message names the alias whole.
    DoubleClickEntry(open, 52, nouns);
    EXPECT_EQ(MessageText(MessageBoxWindow()), "File " + nouns + " is wrong type");
    s_->Press(VK_RETURN);
    s_->ChooseMenu(main_, {"File", "Open..."});
    DoubleClickEntry(s_->Window("File Open"), 52, verbs);
    ASSERT_EQ(card.Getlen(), 3u);

    // Save goes back to the same host file, under its long name.
    card.LockUp();
    lstrcpy(card.Getfronttext(1), "seis");
    card.LockDown();
    s_->Ctrl('s');
    HWND question = MessageBoxWindow();
    EXPECT_EQ(MessageText(question), "Replace existing " + verbs);
    s_->ClickControl(question, IDYES);
    const std::string now = HostFile(dir_ / "My Card Lists" / "Spanish Verbs.crd");
    ASSERT_EQ(now.size(), seed.size());
    EXPECT_EQ(std::string(now.c_str() + 24 + 98 + 2), "seis");
    EXPECT_EQ(HostFile(dir_ / "My Card Lists" / "spanish nouns.crd"), "not a card list");
    int entries = 0;
    for (const auto& e : fs::directory_iterator(dir_ / "My Card Lists")) entries += e.is_regular_file();
    EXPECT_EQ(entries, 2);

    // A long name typed whole reaches its file too, and the message shows the name part whole.
    PutHostFile(dir_ / "My Card Lists" / "capitals_of_europe_and_asia.crd", "neither");
    s_->ChooseMenu(main_, {"File", "Open..."});
    s_->ClickControl(MessageBoxWindow(), IDNO);
    open = s_->Window("File Open");
    TypeName(open, "capitals_of_europe_and_asia.crd");
    s_->Press(VK_RETURN);
    EXPECT_EQ(MessageText(MessageBoxWindow()), "File CAPITALS_OF_EUROPE_AND_ASIA.CRD is wrong type");
    s_->Press(VK_RETURN);
    EXPECT_EQ(card.Getlen(), 3u);
}

}  // namespace
