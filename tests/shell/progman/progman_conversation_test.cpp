// The Program Manager stand-in through a whole conversation: initiate, execute, terminate; the groups,
// group files and desktop entries it leaves; its refusals; and a run without it.
#include <cstdlib>

#include "dde_client.h"

namespace ddetest {
namespace {

// Drives the server through the DDE client and then checks what it left on disk. Each test starts
// a session, which creates the prefix, puts files into it, and only then sends requests; the
// status words come back through g_talk. Group files and PROGMAN.INI are read with the profile
// functions, desktop entries as plain text by key. Where the machine has the desktop tools, they
// validate the entries, build the menu and launch items, and without them those parts are skipped.
// The helpers return "(none)" for a missing key, so comparing with that text asserts absence.
std::string Profile(const char* section, const char* key, const char* file) {
    // A value longer than 255 characters would be cut here, which bounds the command lines a test
    // can compare.
    char value[256];
    GetPrivateProfileString(section, key, "(none)", value, sizeof value, file);
    return value;
}

// A name of the menu's files: "win16", the prefix's tag, and the rest ("quizzle-drillo.desktop").
std::string Id(const std::string& rest) { return "win16" + progman::PrefixTag() + "-" + rest; }
// Menu categories carry the prefix's tag in capitals, while file names use it as it stands; the
// group part is passed in capitals by the callers.
std::string Category(const std::string& group) {
    std::string tag = progman::PrefixTag();
    for (char& c : tag) c = char(toupper(c));
    return "X-Win16" + tag + "-" + group;
}

// The lines of a desktop entry that start with key=.
std::string Value(const std::string& entry, const std::string& key) {
    std::istringstream lines(entry);
    std::string line;
    while (std::getline(lines, line)) {
        // Matching only at the start of the line keeps Exec from finding TryExec. The first match
        // wins, and a key with an empty value gives "" rather than "(none)".
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "(none)";
}

// The shell's exit status tells whether the tool is on PATH. The name goes into the command
// unquoted, so pass plain literals only.
bool HaveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null").c_str()) == 0;
}

// What a shell command prints (standard output and error), and its exit status.
std::string Output(const std::string& command, int* status) {
    // The redirection is appended to the text and so binds to the last command in it; pass a
    // single command. The status is the raw one from pclose, or -1 when no shell could be started,
    // so compare it with 0 only.
    FILE* out = popen((command + " 2>&1").c_str(), "r");
    std::string said;
    char buffer[512];
    while (out && fgets(buffer, sizeof buffer, out)) said += buffer;
    *status = out ? pclose(out) : -1;
    return said;
}

// The application menu as the freedesktop menu code of python3-xdg builds it from the prefix's
// folders alone: one line per submenu and entry.
const char kMenuWalk[] = R"(
import sys, xdg.Menu
def walk(menu, depth):
    for e in menu.getEntries():
        if isinstance(e, xdg.Menu.Menu):
            print("  " * depth + "menu " + e.getName())
            walk(e, depth + 1)
        elif isinstance(e, xdg.Menu.MenuEntry):
            print("  " * depth + "entry " + e.DesktopFileID + " " + e.DesktopEntry.getName())
walk(xdg.Menu.parse(sys.argv[1]), 0)
)";
// The root menu includes no entries itself. DefaultMergeDirs pulls in the applications-merged
// folder, so whatever appears in the walk came from the menu files there.
const char kRootMenu[] =
    "<Menu><Name>Applications</Name><DefaultAppDirs/><DefaultDirectoryDirs/>"
    "<DefaultMergeDirs/></Menu>\n";

// The fullest AddItem has nine arguments: command, title, icon path, icon index, X, Y, directory,
// hot key and minimize. The first item gives them all, the second only the command, so the two
// cover the stored values and the defaults.
TEST_F(DdeTest, AConversationMakesTheGroupItsItemsAndTheirMenuEntries) {
    Start();
    InstallQuizzle();
    Initiate();
    ASSERT_EQ(g_talk.initiate_acks, 1) << "one server answers the broadcast";
    EXPECT_EQ(g_talk.server, progman::ServerWindow());
    EXPECT_FALSE(IsWindowVisible(g_talk.server));
    EXPECT_TRUE(g_talk.atoms_deleted);
    EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0) << "the server added exactly the atoms the client deletes";

    // All four commands travel in one block and get one acknowledgement, so DDE_FACK here means
    // that each of them succeeded. The line break between the brackets is allowed blank space.
    EXPECT_EQ(Execute("[CreateGroup(Quizzle)][ShowGroup(Quizzle, 1)]"
                      "[AddItem(\"C:\\QUIZZLE\\DRILLO.EXE $HOME 100% it's C:\\QUIZZLE\\DECKS\", Quizzle drill, "
                      "C:\\QUIZZLE\\ICON.PNG, 2, 16, 48, C:\\QUIZZLE\\DECKS, 1234, 1)]\r\n"
                      "[AddItem(C:\\QUIZZLE\\DRILLO.EXE)]"),
              DDE_FACK);
    Terminate();
    EXPECT_EQ(g_talk.terminates, 1);
    EXPECT_TRUE(g_talk.blocks_freed) << "the acknowledged block is the client's to free";

    EXPECT_EQ(Profile("Groups", "Group1", "PROGMAN.INI"), "C:\\WINDOWS\\QUIZZLE.GRP");
    const char* grp = "C:\\WINDOWS\\QUIZZLE.GRP";
    EXPECT_EQ(Profile("Group", "Name", grp), "Quizzle");
    EXPECT_EQ(Profile("Group", "ShowCommand", grp), "1");
    EXPECT_EQ(Profile("Item1", "Command", grp), "C:\\QUIZZLE\\DRILLO.EXE $HOME 100% it's C:\\QUIZZLE\\DECKS");
    EXPECT_EQ(Profile("Item1", "Title", grp), "Quizzle drill");
    EXPECT_EQ(Profile("Item1", "IconPath", grp), "C:\\QUIZZLE\\ICON.PNG");
    EXPECT_EQ(Profile("Item1", "IconIndex", grp), "2");
    EXPECT_EQ(Profile("Item1", "X", grp), "16");
    EXPECT_EQ(Profile("Item1", "Y", grp), "48");
    EXPECT_EQ(Profile("Item1", "Directory", grp), "C:\\QUIZZLE\\DECKS");
    EXPECT_EQ(Profile("Item1", "HotKey", grp), "1234");
    EXPECT_EQ(Profile("Item1", "Minimize", grp), "1");
    // The entry's name joins the group file's stem and the title, both in small letters and with
    // the blank turned into a dash: QUIZZLE and "Quizzle drill" give quizzle-quizzle-drill.
    EXPECT_EQ(Profile("Item1", "Desktop", grp), Id("quizzle-quizzle-drill.desktop"));
    // The item without a title is named after its program, starts in the program's folder and has no
    // position of its own.
    EXPECT_EQ(Profile("Item2", "Title", grp), "DRILLO");
    EXPECT_EQ(Profile("Item2", "X", grp), "(none)");
    EXPECT_EQ(Profile("Item2", "Directory", grp), "(none)");
    EXPECT_EQ(Profile("Item2", "Desktop", grp), Id("quizzle-drillo.desktop"));

    std::string program = (DriveC() / "QUIZZLE/DRILLO.EXE").string();
    std::string entry = ReadText(Applications() / Id("quizzle-quizzle-drill.desktop"));
    EXPECT_EQ(Value(entry, "Type"), "Application");
    EXPECT_EQ(Value(entry, "Name"), "Quizzle drill");
    // Only the words that need it are quoted: $HOME, it's and the path with backslashes, but not
    // 100%%. The prefix and the program are spliced in bare, so this expectation holds only while
    // the prefix's path has no character that needs quoting.
    EXPECT_EQ(Value(entry, "Exec"), "env WIN16_PREFIX=" + Prefix().string() + " " + program +
                                        " \"\\\\$HOME\" 100%% \"it's\" \"C:\\\\\\\\QUIZZLE\\\\\\\\DECKS\"");
    EXPECT_EQ(Value(entry, "Path"), (DriveC() / "QUIZZLE/DECKS").string());
    EXPECT_EQ(Value(entry, "Icon"), (DriveC() / "QUIZZLE/ICON.PNG").string());
    EXPECT_EQ(Value(entry, "Categories"), Category("QUIZZLE") + ";");
    std::string second = ReadText(Applications() / Id("quizzle-drillo.desktop"));
    EXPECT_EQ(Value(second, "Name"), "DRILLO");
    // The group file has no Directory for this item, yet its entry still gets a Path, derived from
    // where the program lies.
    EXPECT_EQ(Value(second, "Path"), (DriveC() / "QUIZZLE").string());
    EXPECT_EQ(Value(second, "Icon"), "application-x-executable");

    // Three kinds of file have to agree: the directory file supplies the submenu's title, the menu
    // file names that directory file and a category, and each desktop entry carries the same
    // category. A mismatch in any of them would lose the submenu's title or its entries.
    std::string directory = ReadText(Prefix() / "xdg/data/desktop-directories" / Id("quizzle.directory"));
    EXPECT_EQ(Value(directory, "Type"), "Directory");
    EXPECT_EQ(Value(directory, "Name"), "Quizzle");
    std::string menu = ReadText(Prefix() / "xdg/config/menus/applications-merged" / Id("quizzle.menu"));
    EXPECT_NE(menu.find("<Directory>" + Id("quizzle.directory") + "</Directory>"), std::string::npos) << menu;
    EXPECT_NE(menu.find("<Category>" + Category("QUIZZLE") + "</Category>"), std::string::npos) << menu;

    if (HaveTool("desktop-file-validate")) {
        for (const fs::path& file : {Applications() / Id("quizzle-quizzle-drill.desktop"),
                                     Prefix() / "xdg/data/desktop-directories" / Id("quizzle.directory")}) {
            int status;
            // The output must be empty as well as the status 0, so a remark that leaves the exit
            // status alone still fails the test.
            std::string said = Output("desktop-file-validate --no-hints '" + file.string() + "'", &status);
            EXPECT_EQ(status, 0) << file << ": " << said;
            EXPECT_EQ(said, "") << file;
        }
    }
    int status;
    // A probe whose output is dropped. It uses the same interpreter path as the real run below,
    // since another Python on PATH might not have the xdg module.
    Output("/usr/bin/python3 -c 'import xdg.Menu'", &status);
    if (status == 0) {
        // The root menu lies in a folder of its own, apart from xdg/config, so the group's menu is
        // found only if merging through XDG_CONFIG_HOME works.
        fs::path root = Prefix() / "menu-root/menus/applications.menu";
        WriteText(root, kRootMenu);
        WriteText(Prefix() / "menu-walk.py", kMenuWalk);
        // These variables shut out the machine's own menus: the prefix supplies the user's
        // folders, menu-root the system configuration, and the system data folder does not exist.
        // Otherwise installed applications could turn up in the tree.
        std::string menu_tree = Output("XDG_CONFIG_HOME='" + (Prefix() / "xdg/config").string() + "' XDG_DATA_HOME='" +
                                           (Prefix() / "xdg/data").string() + "' XDG_CONFIG_DIRS='" +
                                           (Prefix() / "menu-root").string() +
                                           "' XDG_DATA_DIRS=/nonexistent /usr/bin/python3 '" +
                                           (Prefix() / "menu-walk.py").string() + "' '" + root.string() + "'",
                                       &status);
        EXPECT_EQ(status, 0) << menu_tree;
        // The submenu shows the title Quizzle from the directory file. DRILLO precedes Quizzle
        // drill although it was added second: the order is the menu code's, not that of the
        // commands.
        EXPECT_EQ(menu_tree,
                  "menu Quizzle\n"
                  "  entry " +
                      Id("quizzle-drillo.desktop") + " DRILLO\n" + "  entry " + Id("quizzle-quizzle-drill.desktop") +
                      " Quizzle drill\n");
    }
    // The desktop's own launcher reads the entry back: the program starts in Path with the words of
    // the item's command line and the prefix.
    if (HaveTool("gio")) {
        std::string command = "gio launch '" + (Applications() / Id("quizzle-quizzle-drill.desktop")).string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        fs::path started = Prefix() / "started.txt";
        // gio can return before the started script is done, so this polls for up to 100 times 20
        // ms, about two seconds. It waits for "prefix=" because the script writes that last; the
        // file itself exists earlier, with only part of the text.
        for (int i = 0; i < 100 && ReadText(started).find("prefix=") == std::string::npos; ++i) usleep(20000);
        // The script prints its working folder first and then each argument in brackets. Every
        // word is back in its original form, so both layers of escaping and the doubled percent
        // sign were undone by the launcher.
        EXPECT_EQ(ReadText(started), (DriveC() / "QUIZZLE/DECKS").string() + "\n[$HOME]\n[100%]\n[it's]\n" +
                                         "[C:\\QUIZZLE\\DECKS]\nprefix=" + Prefix().string() + "\n");
    }
}

TEST_F(DdeTest, AnExistingGroupAndItemAreReusedNotRepeated) {
    Start();
    InstallQuizzle();
    Initiate();
    EXPECT_EQ(Execute("[CreateGroup(Quizzle)][AddItem(C:\\QUIZZLE\\DRILLO.EXE, Drillo)]"), DDE_FACK);
    // Group and title differ from the first request only in case and still match. The item is
    // rewritten with the new spelling and gains a position, X 5 and Y 6, after two empty icon
    // arguments.
    EXPECT_EQ(Execute("[CreateGroup(QUIZZLE)][AddItem(C:\\QUIZZLE\\DRILLO.EXE, drillo, , , 5, 6)]"), DDE_FACK);
    // A group whose name gives the same file name gets a file of its own.
    EXPECT_EQ(Execute("[CreateGroup(Quizzle!)][AddItem(C:\\QUIZZLE\\DRILLO.EXE, Drillo)]"), DDE_FACK);
    Terminate();
    EXPECT_EQ(Profile("Groups", "Group1", "PROGMAN.INI"), "C:\\WINDOWS\\QUIZZLE.GRP");
    // Group2 belongs to "Quizzle!", whose stem would also be QUIZZLE, hence the digit. The request
    // for QUIZZLE took no number of its own.
    EXPECT_EQ(Profile("Groups", "Group2", "PROGMAN.INI"), "C:\\WINDOWS\\QUIZZLE1.GRP");
    EXPECT_EQ(Profile("Groups", "Group3", "PROGMAN.INI"), "(none)");
    EXPECT_EQ(Profile("Item1", "Title", "C:\\WINDOWS\\QUIZZLE.GRP"), "drillo") << "replaced by its title";
    EXPECT_EQ(Profile("Item1", "X", "C:\\WINDOWS\\QUIZZLE.GRP"), "5");
    EXPECT_EQ(Profile("Item2", "Title", "C:\\WINDOWS\\QUIZZLE.GRP"), "(none)");
    EXPECT_EQ(Profile("Group", "Name", "C:\\WINDOWS\\QUIZZLE1.GRP"), "Quizzle!");
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(Applications())) entries.push_back(e.path().filename().string());
    // A directory is listed in no particular order. After sorting, quizzle-drillo comes before
    // quizzle1-drillo because a dash sorts before a digit.
    std::sort(entries.begin(), entries.end());
    // Comparing the whole list also catches a leftover or repeated entry, which looking up single
    // files would miss.
    EXPECT_EQ(entries, (std::vector<std::string>{Id("quizzle-drillo.desktop"), Id("quizzle1-drillo.desktop")}));
}

// An item for a file that is no program (a read-me) opens it in the desktop's default application.
TEST_F(DdeTest, ADocumentItemOpensInTheDesktopsDefaultApplication) {
    Start();
    InstallQuizzle();
    Initiate();
    EXPECT_EQ(Execute("[CreateGroup(Quizzle)][AddItem(C:\\QUIZZLE\\README.TXT, Read me)]"), DDE_FACK);
    Terminate();
    EXPECT_EQ(Profile("Item1", "Command", "C:\\WINDOWS\\QUIZZLE.GRP"), "C:\\QUIZZLE\\README.TXT");
    const fs::path file = Applications() / Id("quizzle-read-me.desktop");
    const std::string entry = ReadText(file);
    const std::string document = (DriveC() / "QUIZZLE/README.TXT").string();
    // Unlike a program's entry, a document's has no env word and no WIN16_PREFIX: it is opened by
    // the desktop, not run from the prefix.
    EXPECT_EQ(Value(entry, "Exec"), "xdg-open " + document);
    // TryExec lets a desktop hide the entry where xdg-open is not installed.
    EXPECT_EQ(Value(entry, "TryExec"), "xdg-open");
    EXPECT_EQ(Value(entry, "Icon"), "text-x-generic");
    if (HaveTool("desktop-file-validate")) {
        int status;
        std::string said = Output("desktop-file-validate --no-hints '" + file.string() + "'", &status);
        EXPECT_EQ(status, 0) << said;
    }
    // The desktop's launcher runs the entry; a stand-in xdg-open first on PATH tells what it was asked.
    if (HaveTool("gio")) {
        const fs::path bin = Prefix() / "bin", opened = Prefix() / "opened.txt";
        // The script must be executable and its folder first on PATH, or the launcher would start
        // the machine's real xdg-open. It writes all its arguments on one line, so an extra one
        // would show in the comparison.
        WriteText(bin / "xdg-open", "#!/bin/sh\necho \"$@\" > '" + opened.string() + "'\n", true);
        const std::string command = "PATH='" + bin.string() + ":" + std::getenv("PATH") + "' gio launch '" +
                                    file.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // Waits for text, not for the file: the shell creates opened.txt empty before echo writes
        // to it.
        for (int i = 0; i < 100 && ReadText(opened).empty(); ++i) usleep(20000);
        EXPECT_EQ(ReadText(opened), document + "\n");
    }
}

TEST_F(DdeTest, BadCommandsAreRefusedWithTheirStatusAndWriteNothingOutside) {
    Start();
    InstallQuizzle();
    Initiate();
    // With a group already chosen, a refused AddItem below fails for its own fault and not for
    // want of a group.
    ASSERT_EQ(Execute("[CreateGroup(Quizzle)]"), DDE_FACK);
    // A group file that exists but is not listed in PROGMAN.INI. Naming it in CreateGroup has to
    // be refused, and its text is compared again at the end.
    WriteText(Windows() / "UNLISTED.GRP", "someone else's\r\n");
    // Each row has one fault, and most would leave something called Evil behind if carried out.
    // The row with a good CreateGroup before a broken AddItem shows that the whole text is parsed
    // before any command runs. In the AddItem rows the position decides: 10 alone is an X without
    // a Y, 2 in ninth place is a bad minimize flag, and "extra" is a tenth argument.
    const struct {
        const char* text;
        progman::Status status;
    } cases[] = {
        {"[CreateGroup(Evil)", progman::kBadSyntax},
        {"CreateGroup(Evil)", progman::kBadSyntax},
        {"[CreateGroup(\"Evil)]", progman::kBadSyntax},
        {"[CreateGroup(Ev(il)]", progman::kBadSyntax},
        {"[CreateGroup(Evil)] [AddItem(C:\\QUIZZLE\\DRILLO.EXE", progman::kBadSyntax},
        {"[DeleteGroup(Nowhere)]", progman::kNoSuchGroup},
        {"[DeleteGroup(..\\Evil)]", progman::kBadGroupName},
        {"[DeleteItem(Nothing)]", progman::kBadArguments},
        {"[DeleteItem()]", progman::kBadArguments},
        {"[CreateGroup(..\\..\\Evil)]", progman::kBadGroupName},
        {"[CreateGroup(../../Evil)]", progman::kBadGroupName},
        {"[CreateGroup(C:Evil)]", progman::kBadGroupName},
        {"[CreateGroup(..)]", progman::kBadGroupName},
        {"[CreateGroup(Evil*)]", progman::kBadGroupName},
        {"[CreateGroup(\"Evil\tTab\")]", progman::kBadGroupName},
        {"[CreateGroup(A name that is far too long for a group window)]", progman::kBadGroupName},
        {"[CreateGroup()]", progman::kBadArguments},
        {"[CreateGroup(Evil, ..\\EVIL.GRP)]", progman::kBadArguments},
        {"[CreateGroup(Evil, EVIL.INI)]", progman::kBadArguments},
        {"[CreateGroup(Evil, UNLISTED.GRP)]", progman::kBadArguments},
        {"[ShowGroup(Nowhere, 1)]", progman::kNoSuchGroup},
        {"[ShowGroup(Quizzle, 9)]", progman::kBadArguments},
        {"[ShowGroup(Quizzle)]", progman::kBadArguments},
        {"[AddItem()]", progman::kBadArguments},
        {"[AddItem(C:\\QUIZZLE\\NONE.EXE, Evil)]", progman::kProgramNotFound},
        {"[AddItem(C:\\QUIZZLE\\README.TXT two words, Evil)]", progman::kProgramNotFound},
        {"[AddItem(C:\\QUIZZLE, Evil)]", progman::kProgramNotFound},
        {"[AddItem(C:\\QUIZZLE\\DRILLO.EXE, Evil, , x)]", progman::kBadArguments},
        {"[AddItem(C:\\QUIZZLE\\DRILLO.EXE, Evil, , , 10)]", progman::kBadArguments},
        {"[AddItem(C:\\QUIZZLE\\DRILLO.EXE, Evil, , , 10, 99999)]", progman::kBadArguments},
        {"[AddItem(C:\\QUIZZLE\\DRILLO.EXE, Evil, , , , , C:\\NOWHERE)]", progman::kDirectoryNotFound},
        {"[AddItem(C:\\QUIZZLE\\DRILLO.EXE, Evil, , , , , , , 2)]", progman::kBadArguments},
        {"[AddItem(C:\\QUIZZLE\\DRILLO.EXE, Evil, , , , , , , , extra)]", progman::kBadArguments},
    };
    // Execute gives 0xFFFF when no acknowledgement arrives, so a match means that the server did
    // answer, and with this status.
    for (const auto& c : cases) EXPECT_EQ(Execute(c.text), Nak(c.status)) << c.text;
    // The text itself is valid; only the missing terminator can cause the refusal.
    EXPECT_EQ(Execute("[CreateGroup(Evil)]", true), Nak(progman::kBadSyntax)) << "a block without its NUL";
    // The commands before a failing one are carried out; those after it are not.
    EXPECT_EQ(Execute("[AddItem(C:\\QUIZZLE\\DRILLO.EXE, Kept)][Bogus][AddItem(C:\\QUIZZLE\\DRILLO.EXE, Lost)]"),
              Nak(progman::kUnknownCommand));
    EXPECT_EQ(Execute(""), DDE_FACK) << "an empty command text is carried out";
    Terminate();
    EXPECT_EQ(g_talk.terminates, 1);
    EXPECT_TRUE(g_talk.blocks_freed);

    // The one good CreateGroup took Group1, so a Group2 would mean that a refused command had
    // still made a group.
    EXPECT_EQ(Profile("Groups", "Group2", "PROGMAN.INI"), "(none)");
    EXPECT_EQ(ReadText(Windows() / "UNLISTED.GRP"), "someone else's\r\n");
    // Kept being Item1 shows that none of the refused AddItem commands used up a number, and the
    // missing Item2 that Lost was never reached.
    EXPECT_EQ(Profile("Item1", "Title", "C:\\WINDOWS\\QUIZZLE.GRP"), "Kept");
    EXPECT_EQ(Profile("Item2", "Title", "C:\\WINDOWS\\QUIZZLE.GRP"), "(none)");
    // Nothing named Evil anywhere in the prefix or next to it (where other tests come and go).
    auto named_evil = [](const fs::path& path) {
        // Group files are named in capitals and menu files in small letters, so these two
        // spellings cover what the server would write.
        std::string name = path.filename().string();
        return name.find("evil") != std::string::npos || name.find("EVIL") != std::string::npos;
    };
    for (const auto& entry : fs::recursive_directory_iterator(Prefix()))
        EXPECT_FALSE(named_evil(entry.path())) << entry.path();
    // Other tests may remove their folders during this walk, so errors go into ec and end the loop
    // instead of throwing. Only the direct neighbours of the prefix are looked at.
    std::error_code ec;
    for (fs::directory_iterator it(Prefix().parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        EXPECT_FALSE(named_evil(it->path())) << it->path();
    }
}

TEST_F(DdeTest, GroupFilesWrittenByOthersAreReadWithCare) {
    Start();
    InstallQuizzle();
    // PROGMAN.INI from before: a file outside the Windows directory, a damaged group file, and a
    // group whose item names a desktop entry outside the menu folder.
    WriteText(DriveC() / "AUTOEXEC.BAT", "[Group]\r\nName=Boot\r\n");
    // Must be in place before the conversation starts. The numbers have gaps and the lines are out
    // of order: Group3 stands last in the file, but Group7 has the highest number.
    WriteText(Windows() / "PROGMAN.INI",
              "[Groups]\r\nGroup1=C:\\AUTOEXEC.BAT\r\nGroup2=C:\\WINDOWS\\BROKEN.GRP\r\n"
              "Group7=C:\\WINDOWS\\GAMES.GRP\r\nGroup3=C:\\WINDOWS\\MAIN.GRP\r\n");
    // The length is given because the text starts with a NUL, which would otherwise end it at
    // once. Ten bytes reach just past the line break after [Item1, so the section header stays
    // unclosed and "Name" is not written.
    WriteText(Windows() / "BROKEN.GRP", std::string("\x00\xff[Item1\r\nName", 10));
    WriteText(Windows() / "MAIN.GRP", "[Group]\r\nName=Main\r\n");
    // From xdg/data/applications, three steps up lead to the prefix and the fourth to its parent,
    // so following this value would write outside the prefix.
    WriteText(Windows() / "GAMES.GRP",
              "[Group]\r\nName=Games\r\n[Item1]\r\nCommand=C:\\QUIZZLE\\DRILLO.EXE\r\n"
              "Title=Drillo\r\nDesktop=../../../../escape.desktop\r\n");
    Initiate();
    // With no group chosen yet, an item goes to the group listed last (Group7).
    EXPECT_EQ(Execute("[AddItem(C:\\QUIZZLE\\DRILLO.EXE, Drillo)]"), DDE_FACK);
    EXPECT_EQ(Execute("[ShowGroup(Boot, 1)]"), Nak(progman::kNoSuchGroup)) << "not a group of ours";
    // Main is already listed, so CreateGroup only selects it and the next item lands in MAIN.GRP
    // rather than in Games.
    EXPECT_EQ(Execute("[CreateGroup(Main)][AddItem(C:\\QUIZZLE\\DRILLO.EXE, Drillo)]"), DDE_FACK);
    Terminate();
    // The stored path is replaced by a name made from the group and the title, the same form that
    // a new item gets.
    EXPECT_EQ(Profile("Item1", "Desktop", "C:\\WINDOWS\\GAMES.GRP"), Id("games-drillo.desktop"));
    EXPECT_EQ(Profile("Item1", "Desktop", "C:\\WINDOWS\\MAIN.GRP"), Id("main-drillo.desktop"));
    EXPECT_TRUE(fs::exists(Applications() / Id("games-drillo.desktop")));
    EXPECT_FALSE(fs::exists(Prefix() / "escape.desktop"));
    EXPECT_FALSE(fs::exists(Prefix().parent_path() / "escape.desktop"));
    EXPECT_EQ(ReadText(DriveC() / "AUTOEXEC.BAT"), "[Group]\r\nName=Boot\r\n");
    EXPECT_EQ(ReadText(Windows() / "BROKEN.GRP"), std::string("\x00\xff[Item1\r\nName", 10));
    // With Group7 the highest number, a new group would have become Group8.
    EXPECT_EQ(Profile("Groups", "Group8", "PROGMAN.INI"), "(none)") << "no group was added";
}

TEST_F(DdeTest, WithTheStandInOffNoServerAnswers) {
    Start({"progman=0"});
    Initiate();
    EXPECT_EQ(g_talk.initiate_acks, 0);
    EXPECT_EQ(g_talk.server, 0);
    EXPECT_EQ(progman::ServerWindow(), 0);
    // The client deletes the one atom it added itself, so an atom still found here would have come
    // from a server.
    EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0);
    EXPECT_FALSE(fs::exists(Windows() / "PROGMAN.INI"));
}

TEST_F(DdeTest, TheServerAnswersOnlyItsOwnNamesAndPartners) {
    Start();
    InstallQuizzle();
    // Another service, another topic: no answer; a client that never initiated: its execute is not
    // carried out and its terminate not answered.
    ATOM other = GlobalAddAtom("OTHER"), progman_atom = GlobalAddAtom("progman");
    // Sent straight from the test because the client's own key always asks for PROGMAN twice. The
    // low word is the service and the high word the topic, so each of the two calls has one right
    // name and one wrong. Atom names ignore case, so "progman" is the atom the server knows.
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, client_, MAKELPARAM(other, progman_atom));
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, client_, MAKELPARAM(progman_atom, other));
    EXPECT_EQ(g_talk.initiate_acks, 0);
    // Set by hand, since no acknowledgement filled it in and the client posts its execute and
    // terminate to this window.
    g_talk.server = progman::ServerWindow();
    EXPECT_EQ(Execute("[CreateGroup(Stranger)]"), 0xFFFF);
    Terminate();
    EXPECT_EQ(g_talk.terminates, 0);
    EXPECT_FALSE(fs::exists(Windows() / "STRANGER.GRP"));
    // Zero atoms stand for any service and topic.
    g_talk.server = 0;
    // The server field had to be cleared first: the client counts an acknowledgement as the answer
    // to an initiate only while that field is 0.
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, client_, MAKELPARAM(0, 0));
    EXPECT_EQ(g_talk.initiate_acks, 1);
    GlobalDeleteAtom(other);
    GlobalDeleteAtom(progman_atom);
    // The test has released its own atoms by now, so this also shows that those of the last
    // acknowledgement were deleted.
    EXPECT_EQ(GlobalFindAtom("PROGMAN"), 0);
}

}  // namespace
}  // namespace ddetest
