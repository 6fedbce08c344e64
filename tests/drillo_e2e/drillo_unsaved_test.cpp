// Drillo end to end: a changed card list is never lost without "Save current card list?" (Exit, the
// host window's close box, the end of the session), the card list named on the command line, and
// Escape in the card editor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "automation/harness.h"
#include "drillo.h"
#include "drilloc.h"
#include "drillod.h"
#include "drillog.h"

namespace {

namespace fs = std::filesystem;

const char kShots[] = "/tmp/drillo-unsaved-shots";
const size_t kBackText = offsetof(CARD_CLASS::CARD_STRUCT, backtext);

std::string HostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The back text of card i as the file holds it.
std::string FileBack(const std::string& file, size_t i) { return file.c_str() + 24 + 98 * i + kBackText; }

// A work folder holding the sample CAPITALS.CRD (France / Paris first) in cards/, and Drillo started
// with cmdline, its first window (About box or message) left open.
class DrilloUnsaved : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("drillo-unsaved-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "cards");
        fs::create_directories(kShots);
        fs::copy_file(fs::path(TEST_SOURCE_DIR) / ".." / "samples" / "CAPITALS.CRD", List());
        original_ = HostFile(List());
    }
    void TearDown() override {
        s_.reset();
        fs::permissions(dir_ / "cards", fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }
    fs::path List() const { return dir_ / "cards" / "CAPITALS.CRD"; }
    WORD Cards() const { return WORD((original_.size() - 24) / 98); }
    void Start(const std::string& cmdline) {
        card.Free();  // the program-wide card list outlives the previous session
        automation::Options options;
        options.workdir = dir_.string();
        options.cmdline = cmdline;
        s_ = std::make_unique<automation::Session>(WinMain, DrilloResources(), options);
    }
    // Started on the sample, the About box closed.
    void StartOnList() {
        Start(List().string());
        ASSERT_NE(GetDlgItem(s_->ActiveWindow(), 200), 0) << "no About box\n" << s_->Describe();
        s_->Press(VK_ESCAPE);
        main_ = s_->ActiveWindow();
        ASSERT_EQ(card.Getlen(), Cards());
    }
    // Ctrl+E, a double click on the first card, its back text replaced by back, OK (Enter) or Escape,
    // and the card list editor's OK.
    void EditFirstBack(const std::string& back, bool ok = true) {
        s_->Ctrl('e');
        HWND list = s_->Window("Cards Edit");
        HWND box = s_->Control(list, IDD_CARDLIST);
        RECT r{};
        SendMessage(box, LB_GETITEMRECT, 0, LPARAM(&r));
        s_->DoubleClick(box, r.left + 10, (r.top + r.bottom) / 2);
        HWND editor = s_->Window("Edit card (complex)");
        HWND field = s_->Control(editor, IDD_BACKTEXT);
        s_->Click(field);
        SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
        s_->Press(VK_DELETE);
        s_->Type(back);
        s_->Press(ok ? VK_RETURN : VK_ESCAPE);
        EXPECT_FALSE(IsWindow(editor));
        s_->ClickControl(list, IDOK);
    }
    std::string Back(int16_t i) {
        card.LockUp();
        std::string text = card.Getbacktext(i);
        card.LockDown();
        return text;
    }
    // The message box on top and its text; empty when the top window is not one.
    std::string Question() {
        HWND box = s_->ActiveWindow();
        if (box == main_ || s_->Caption(box) != "Quizzle" || GetDlgItem(box, 200) || !GetDlgItem(box, 0xFFFF))
            return "";
        return s_->Text(GetDlgItem(box, 0xFFFF));
    }
    void Answer(int id) { s_->ClickControl(s_->ActiveWindow(), id); }

    fs::path dir_;
    std::string original_;
    std::unique_ptr<automation::Session> s_;
    HWND main_ = 0;
};

enum class Ending { Exit, AltF4, CloseBox, SessionEnd };

void End(automation::Session& s, Ending how) {
    switch (how) {
    case Ending::Exit: s.Ctrl('x'); break;
    case Ending::AltF4: s.Press(VK_F4, display::kModAlt); break;
    case Ending::CloseBox: s.CloseHostWindow(); break;
    case Ending::SessionEnd: s.EndSession(); break;
    }
}

TEST_F(DrilloUnsaved, EveryEndingAsksExactlyWhenTheListChanged) {
    enum class Change { None, Edited, TakenBack, EscapedEdit };
    struct Case {
        const char* name;
        Change change;
        Ending how;
        bool asked;
    } cases[] = {
        {"unchanged, Ctrl+X", Change::None, Ending::Exit, false},
        {"unchanged, Alt+F4", Change::None, Ending::AltF4, false},
        {"unchanged, close box", Change::None, Ending::CloseBox, false},
        {"unchanged, session end", Change::None, Ending::SessionEnd, false},
        {"edited, Ctrl+X", Change::Edited, Ending::Exit, true},
        {"edited, Alt+F4", Change::Edited, Ending::AltF4, true},
        {"edited, close box", Change::Edited, Ending::CloseBox, true},
        {"edited, session end", Change::Edited, Ending::SessionEnd, true},
        {"edited and edited back, Ctrl+X", Change::TakenBack, Ending::Exit, false},
        {"edit left with Escape, close box", Change::EscapedEdit, Ending::CloseBox, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnList();
        if (c.change != Change::None) EditFirstBack("Paris!", c.change != Change::EscapedEdit);
        if (c.change == Change::TakenBack) EditFirstBack("Paris");
        EXPECT_EQ(Back(0), c.change == Change::Edited ? "Paris!" : "Paris");
        End(*s_, c.how);
        if (c.asked) {
            ASSERT_TRUE(s_->Running());
            EXPECT_EQ(Question(), "Save current card list?");
            Answer(IDNO);
        }
        EXPECT_FALSE(s_->Running()) << s_->Describe();
        EXPECT_EQ(HostFile(List()), original_);
        s_.reset();
    }
}

TEST_F(DrilloUnsaved, CancelAndAFailedSaveKeepDrilloYesSavesAndEnds) {
    StartOnList();
    EditFirstBack("Paris!");

    // Cancel stays, at Exit and at the end of the session alike.
    for (Ending how : {Ending::Exit, Ending::SessionEnd}) {
        End(*s_, how);
        ASSERT_EQ(Question(), "Save current card list?");
        Answer(IDCANCEL);
        EXPECT_TRUE(s_->Running());
        EXPECT_EQ(s_->ActiveWindow(), main_);
    }

    // Yes, and the save declined at "Replace existing": nothing written, Drillo stays.
    s_->Ctrl('x');
    Answer(IDYES);
    EXPECT_EQ(Question(), "Replace existing CAPITALS.CRD");
    Answer(IDNO);
    EXPECT_TRUE(s_->Running());
    EXPECT_EQ(HostFile(List()), original_);

    // Yes, and the write fails (its folder is read-only, or gone for a root user): Drillo stays with the
    // list as it was edited.
    fs::permissions(dir_ / "cards", fs::perms::owner_read | fs::perms::owner_exec);
    const bool writable = ::access((dir_ / "cards").c_str(), W_OK) == 0;  // root writes anyway
    if (writable) fs::rename(dir_ / "cards", dir_ / "gone");
    s_->CloseHostWindow();
    Answer(IDYES);
    Answer(IDYES);  // replace
    s_->Screenshot(std::string(kShots) + "/cannot_create.png");
    EXPECT_EQ(Question(), "Cannot create file CAPITALS.CRD");
    Answer(IDOK);
    EXPECT_TRUE(s_->Running());
    EXPECT_EQ(s_->ActiveWindow(), main_);
    EXPECT_EQ(Back(0), "Paris!");
    if (writable) fs::rename(dir_ / "gone", dir_ / "cards");
    fs::permissions(dir_ / "cards", fs::perms::owner_all, fs::perm_options::add);

    // Yes with a save that writes: the file says "Paris!" and Drillo ends.
    s_->Ctrl('x');
    s_->Screenshot(std::string(kShots) + "/save_question.png");
    Answer(IDYES);
    Answer(IDYES);
    EXPECT_FALSE(s_->Running());
    const std::string saved = HostFile(List());
    ASSERT_EQ(saved.size(), original_.size());
    EXPECT_EQ(FileBack(saved, 0), "Paris!");
    EXPECT_EQ(FileBack(saved, 1), "Berlin");
}

// The close box while the card list editor is open over a changed list: the question comes over it,
// and Yes saves what the editor has made so far and ends the program.
TEST_F(DrilloUnsaved, ClosingWhileTheCardListEditorIsOpenAsksAndSaves) {
    StartOnList();
    EditFirstBack("Paris!");
    s_->Ctrl('e');
    ASSERT_NE(s_->TryWindow("Cards Edit"), 0);
    s_->CloseHostWindow();
    EXPECT_EQ(Question(), "Save current card list?");
    Answer(IDYES);
    Answer(IDYES);  // replace
    EXPECT_FALSE(s_->Running());
    EXPECT_EQ(FileBack(HostFile(List()), 0), "Paris!");
}

TEST_F(DrilloUnsaved, TheCommandLineOpensItsListBeforeTheAboutBox) {
    std::ofstream(dir_ / "NOTES.CRD") << "not a card list\n";
    fs::copy_file(List(), dir_ / "my capitals.crd");
    struct Case {
        std::string cmdline;
        std::string message;  // shown before the About box; empty for none
        WORD cards;
    } cases[] = {
        {List().string(), "", Cards()},                                       // a host path
        {"CARDS\\capitals.crd", "", Cards()},                                 // a DOS path, from the current directory
        {"  \"" + (dir_ / "my capitals.crd").string() + "\" ", "", Cards()},  // quoted, a name with a blank
        {(dir_ / "MISSING.CRD").string(), "Cannot open file MISSING.CRD", 0},
        {"NOTES.CRD", "File NOTES.CRD is wrong type", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmdline);
        Start(c.cmdline);
        if (!c.message.empty()) {
            EXPECT_EQ(Question(), c.message);
            s_->Press(VK_RETURN);
        }
        HWND about = s_->ActiveWindow();
        EXPECT_NE(GetDlgItem(about, 200), 0) << "the About box greets after the list\n" << s_->Describe();
        s_->Press(VK_ESCAPE);
        main_ = s_->ActiveWindow();
        EXPECT_EQ(card.Getlen(), c.cards);
        EXPECT_EQ((s_->MenuState(main_, IDM_RUN) & MF_GRAYED) == 0, c.cards != 0);
        if (c.cards) {
            EXPECT_EQ(Back(0), "Paris");
            // Save writes to the file opened, after the replace question, as after File Open.
            s_->Ctrl('s');
            EXPECT_EQ(Question().rfind("Replace existing ", 0), 0u) << Question();
            Answer(IDNO);
        }
        s_->Ctrl('x');
        EXPECT_FALSE(s_->Running());
        s_.reset();
    }
}

TEST_F(DrilloUnsaved, EscapeInTheCardEditorKeepsTheCardAndAddsNothing) {
    StartOnList();
    // Edit card: a new back typed and Escape pressed leaves the card as it was.
    EditFirstBack("the kitty", false);
    EXPECT_EQ(Back(0), "Paris");

    s_->Ctrl('e');
    HWND list = s_->Window("Cards Edit");
    HWND box = s_->Control(list, IDD_CARDLIST);
    const auto entries = s_->Items(box);
    // Add and Insert, each left with Escape (after typing) or with OK on two empty texts: no card.
    for (int button : {IDD_ADD, IDD_INSERT}) {
        for (bool escape : {true, false}) {
            SCOPED_TRACE(std::to_string(button) + (escape ? " Escape" : " OK, empty"));
            s_->ClickControl(list, button);
            HWND editor = s_->Window("Edit card (complex)");
            if (escape) s_->Type("the kitty");
            s_->Press(escape ? VK_ESCAPE : VK_RETURN);
            EXPECT_FALSE(IsWindow(editor));
            EXPECT_EQ(card.Getlen(), Cards());
            EXPECT_EQ(s_->Items(box), entries);
            EXPECT_EQ(Back(0), "Paris");
        }
    }
    // A card given a text is added.
    s_->ClickControl(list, IDD_ADD);
    s_->Type("Austria");
    s_->Press(VK_RETURN);
    EXPECT_EQ(card.Getlen(), Cards() + 1);
    s_->ClickControl(list, IDOK);
    s_->Ctrl('x');
    EXPECT_EQ(Question(), "Save current card list?");
    Answer(IDNO);
    EXPECT_FALSE(s_->Running());
}

}  // namespace
