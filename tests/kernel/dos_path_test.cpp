/*
 * Checks how DOS paths and host paths are turned into each other, and the directory, rename,
 * delete and attribute calls built on that mapping. Drive letters stand for host folders: C: is
 * drive_c under the prefix, Z: is the host's root, and others come from the [drives] section of
 * the settings. Tests lay out host files first, then act through DOS names and look at the host
 * side again. The current drive and directories are state that outlasts a call, so the order of
 * steps within a test matters.
 */
#include <sys/wait.h>

#include <string>

#include "prefix_test.h"

class DosPathTest : public PrefixTest {
protected:
    std::string ToHost(const char* dos) {
        char host[4096];
        if (!DosPathToHost(dos, host, sizeof host)) return "<none>";
        return host;
    }
    // Here 0 means the current drive and letters count from 1, so C: is 3. GetCurrentDrive,
    // SetCurrentDrive and IsDriveMapped count from 0, so there C: is 2.
    std::string CurrentDir(int drive = 0) {
        char buffer[260];
        if (GetCurrentDir(drive, buffer, sizeof buffer) != 0) return "<error>";
        return buffer;
    }
};

TEST_F(DosPathTest, DriveCHoldsTheWindowsFoldersFromTheStart) {
    char buffer[64];
    EXPECT_EQ(GetWindowsDirectory(buffer, sizeof buffer), strlen("C:\\WINDOWS"));
    EXPECT_STREQ(buffer, "C:\\WINDOWS");
    EXPECT_EQ(GetSystemDirectory(buffer, sizeof buffer), strlen("C:\\WINDOWS\\SYSTEM"));
    EXPECT_STREQ(buffer, "C:\\WINDOWS\\SYSTEM");
    EXPECT_TRUE(HostExists("drive_c/WINDOWS/SYSTEM"));
    EXPECT_TRUE(HostExists("drive_c/WINDOWS/WIN.INI"));
    // Too small a buffer: the size needed comes back and nothing is written past the buffer.
    char small[8];
    memset(small, '#', sizeof small);
    // On success the length leaves out the terminator (17 here), but the size needed includes it
    // (18).
    EXPECT_EQ(GetSystemDirectory(small, 5), strlen("C:\\WINDOWS\\SYSTEM") + 1);
    EXPECT_EQ(small[5], '#');
}

TEST_F(DosPathTest, ABrokenDriveCIsNamedOnceOnStderr) {
    struct Case {
        std::string prefix;
        std::string folder;      // made first
        std::string in_the_way;  // a file where a folder must be
    };
    // In the first case a file stands where drive_c itself belongs; in the second drive_c is
    // there, but a file takes the place of its WINDOWS folder.
    const Case cases[] = {{"broken1", "broken1", "broken1/drive_c"},
                          {"broken2", "broken2/drive_c", "broken2/drive_c/WINDOWS"}};
    for (const Case& c : cases) {
        MakeHostDir(c.prefix);
        MakeHostDir(c.folder);
        WriteHost(c.in_the_way, "not a folder");
        setenv("WIN16_PREFIX", Host(c.prefix).c_str(), 1);
        testing::internal::CaptureStderr();
        char windows[64];
        // The second round starts the platform afresh with the same broken prefix, and the
        // complaint must not be repeated even then.
        for (int start = 0; start < 2; ++start) {
            ResetPlatformState();
            GetWindowsDirectory(windows, sizeof windows);
        }
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(Host(c.prefix + "/drive_c")), std::string::npos) << said;
        // The first and last places of the tag are the same only if it occurs once.
        EXPECT_EQ(said.find("win16:"), said.rfind("win16:")) << "said more than once: " << said;
    }
    // The loop left the variable pointing at a broken prefix; whatever runs next needs the
    // fixture's own again.
    setenv("WIN16_PREFIX", prefix_.c_str(), 1);
}

TEST_F(DosPathTest, StartsInTheHostWorkingDirectory) {
    EXPECT_EQ(GetCurrentDrive(), 2);
    EXPECT_EQ(CurrentDir(), "C:\\WORK");
    EXPECT_EQ(CurrentDir(26), "Z:\\");
    EXPECT_TRUE(IsDriveMapped(25));
    EXPECT_FALSE(IsDriveMapped(0));
}

// A working directory whose name no DOS path can hold starts there all the same, under the alias the
// directory listings give it, and the alias leads back to it.
TEST_F(DosPathTest, AWorkingDirectoryWithoutADosNameGoesByItsAlias) {
    const char* names[] = {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "a:b", "what?", "say \"hi\"", "x<y>z|w", "star*"};
    for (const char* name : names) {
        std::string folder = std::string("drive_c/WORK/") + name;
        MakeHostDir(folder);
        WriteHost(folder + "/drillo.ini", "[s]\r\nwhere=" + std::string(name) + "\r\n");
        // The working directory has to be changed before the reset, because the reset platform
        // takes its starting directory from it.
        ASSERT_EQ(chdir(Host(folder).c_str()), 0);
        testing::internal::CaptureStderr();
        ResetPlatformState();
        std::string dir = CurrentDir();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << name;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(dir.rfind("C:\\WORK\\", 0), 0u) << name << " became " << dir;
        EXPECT_NE(dir.find('~'), std::string::npos) << name << " became " << dir;
        EXPECT_EQ(ToHost(dir.c_str()), Host(folder)) << name;
        char value[64];
        // Each folder's file holds that folder's own name, so the value read shows that the alias
        // led to the right folder and not just to some folder.
        GetPrivateProfileString("s", "where", "", value, sizeof value, (dir + "\\DRILLO.INI").c_str());
        EXPECT_STREQ(value, name);
        char dos[256];
        // The way back from the host path has to give the very alias the platform started with.
        ASSERT_TRUE(HostPathToDos(Host(folder).c_str(), dos, sizeof dos)) << name;
        EXPECT_EQ(dos, dir);
    }
}

TEST_F(DosPathTest, HostPathsSeenThroughTheMap) {
    // The map may name a folder that does not exist yet; disk1 is made only afterwards.
    Settings("[drives]\nA=" + Host("disk1") + "\n");
    MakeHostDir("disk1");
    MakeHostDir("disk1/Sub");
    struct Case {
        std::string host;
        std::string dos;
    };
    // A path inside a mapped folder goes by that drive's letter, and anything else falls to Z:.
    // The prefix itself lies above drive_c, so it belongs to Z: too.
    const Case cases[] = {
        {Host("drive_c/WORK"), "C:\\WORK"},
        {Host("drive_c"), "C:\\"},
        {Host("disk1/Sub"), "A:\\SUB"},
        {"/", "Z:\\"},
        {"/usr/bin", "Z:\\USR\\BIN"},
        {prefix_, "Z:\\" +
                      [this] {
                          // The leading slash is dropped because "Z:\\" already ends in the root's
                          // backslash: /tmp/ab becomes Z:\TMP\AB.
                          std::string p = prefix_.substr(1);
                          for (char& c : p) c = c == '/' ? '\\' : char(toupper(c));
                          return p;
                      }()},
    };
    for (const Case& c : cases) {
        char dos[512];
        ASSERT_TRUE(HostPathToDos(c.host.c_str(), dos, sizeof dos)) << c.host;
        EXPECT_EQ(dos, c.dos) << c.host;
        // The DOS form is in capitals, so getting disk1/Sub back from A:\SUB depends on matching
        // names without regard to case.
        EXPECT_EQ(ToHost(dos), c.host == "/" ? "/" : c.host) << dos;
    }
    char tiny[4];
    // Z:\USR\BIN needs 11 bytes with its terminator, and a result that does not fit is refused.
    EXPECT_FALSE(HostPathToDos("/usr/bin", tiny, sizeof tiny));
    EXPECT_FALSE(HostPathToDos("relative/path", tiny, sizeof tiny));
}

TEST_F(DosPathTest, NamesMatchWithoutRegardToCaseAndNewNamesKeepTheirCase) {
    MakeHostDir("drive_c/WORK/Cards");
    WriteHost("drive_c/WORK/Cards/Spanish.crd", "x");
    const std::string cards = Host("drive_c/WORK/Cards");
    struct Case {
        const char* dos;
        std::string host;
    };
    // Parts that exist take the host's spelling, while a last part that does not exist keeps the
    // caller's, ready for a file to be created under it.
    const Case cases[] = {
        {"C:\\WORK\\CARDS\\SPANISH.CRD", cards + "/Spanish.crd"},
        {"c:/work/cards/spanish.crd", cards + "/Spanish.crd"},
        {"cards\\spanish.CRD", cards + "/Spanish.crd"},
        {"CARDS\\NewFile.Txt", cards + "/NewFile.Txt"},
        {"cards\\.\\..\\Cards\\spanish.crd.", cards + "/Spanish.crd"},  // a trailing dot means nothing
        {"C:\\..\\..\\WORK\\CARDS", cards},                             // ".." stops at the root
        {"C:\\WORK\\NOSUCH\\FILE.TXT", "<none>"},                       // a missing folder on the way
        {"Q:\\FILE.TXT", "<none>"},                                     // a drive that is not mapped
        {"C:\\WORK\\BAD|NAME", "<none>"},
        {"", "<none>"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToHost(c.dos), c.host) << c.dos;
    char small[8];
    // The DOS path would just fit in 8 bytes, but it is the longer host path that has to.
    EXPECT_FALSE(DosPathToHost("C:\\WORK", small, sizeof small));
}

TEST_F(DosPathTest, EachDriveKeepsItsOwnCurrentDirectory) {
    Settings("[drives]\nA=" + Host("disk1") + "\n");
    MakeHostDir("disk1");
    MakeHostDir("disk1/SETUP");
    MakeHostDir("drive_c/WORK/Deep");
    EXPECT_EQ(SetCurrentDir("deep"), 0);
    EXPECT_EQ(CurrentDir(), "C:\\WORK\\DEEP");
    EXPECT_EQ(SetCurrentDir("A:\\setup"), 0);  // names a drive: it becomes the current one
    EXPECT_EQ(GetCurrentDrive(), 0);
    EXPECT_EQ(CurrentDir(), "A:\\SETUP");
    // Moving to A: left C:'s directory as it was.
    EXPECT_EQ(CurrentDir(3), "C:\\WORK\\DEEP");
    EXPECT_EQ(ToHost("C:file.txt"), Host("drive_c/WORK/Deep/file.txt"));  // C:'s own directory
    EXPECT_EQ(ToHost("file.txt"), Host("disk1/SETUP/file.txt"));
    EXPECT_EQ(SetCurrentDir(".."), 0);
    EXPECT_EQ(SetCurrentDir(".."), 0);  // already at the root: stays there
    EXPECT_EQ(CurrentDir(), "A:\\");
    EXPECT_TRUE(SetCurrentDrive(2));
    EXPECT_EQ(CurrentDir(), "C:\\WORK\\DEEP");

    // None of the failed calls from here on may move the current drive or directory, which the
    // check after them confirms.
    EXPECT_EQ(SetCurrentDir("C:\\NOSUCH"), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(SetCurrentDir("Q:\\"), DOSERR_PATH_NOT_FOUND);
    // Counted from 0, 16 is Q:, which is not mapped; in GetCurrentDir below the same drive is 17.
    EXPECT_FALSE(SetCurrentDrive(16));
    EXPECT_EQ(CurrentDir(), "C:\\WORK\\DEEP");
    char buffer[260];
    EXPECT_EQ(GetCurrentDir(17, buffer, sizeof buffer), DOSERR_INVALID_DRIVE);
    char small[6];
    memset(small, '#', sizeof small);
    EXPECT_NE(GetCurrentDir(0, small, 5), 0);
    EXPECT_EQ(small[5], '#');
}

TEST_F(DosPathTest, DrivesFromTheSettingsFile) {
    MakeHostDir("disk1");
    MakeHostDir("disk2");
    // The spellings differ on purpose: a slash at the end, a small letter and spaces round the
    // equals sign are all accepted, and the slash is not doubled in the paths made from it.
    Settings("[drives]\nA=" + Host("disk1") + "/\nb = disk2\n");  // a relative folder lies beside the settings
    EXPECT_TRUE(IsDriveMapped(0));
    EXPECT_EQ(ToHost("A:\\SETUP.INF"), Host("disk1/SETUP.INF"));
    EXPECT_EQ(ToHost("B:\\"), Host("disk2"));
    EXPECT_TRUE(SetCurrentDrive(0));
    // This works only while the folder is empty, so it also shows that translating A:\SETUP.INF
    // above created nothing.
    EXPECT_EQ(rmdir(Host("disk1").c_str()), 0);
    EXPECT_EQ(ToHost("A:\\SETUP.INF"), "<none>");  // a drive whose folder is gone finds nothing
    EXPECT_EQ(MakeDir("A:\\NEW"), DOSERR_PATH_NOT_FOUND);
    // The letters go with their settings, even A:, which is the current drive at this point.
    Settings("");
    EXPECT_FALSE(IsDriveMapped(0));
    EXPECT_FALSE(IsDriveMapped(1));
}

TEST_F(DosPathTest, DirectoryOperationsGiveDosErrors) {
    MakeHostDir("drive_c/WORK/Full");
    WriteHost("drive_c/WORK/Full/a.txt", "a");
    WriteHost("drive_c/WORK/locked.txt", "x");
    // The host would let the file be deleted, since that depends on the folder's permissions; the
    // refusal expected below comes from treating a file without write permission as read-only.
    chmod(Host("drive_c/WORK/locked.txt").c_str(), 0444);
    struct Case {
        const char* what;
        int (*op)(LPCSTR);
        const char* path;
        int error;
    };
    // The rows run in order and build on each other: "newdir" exists because of the first row, and
    // FULL is refused as not empty only while a.txt is still in it, so that file is deleted last.
    const Case cases[] = {
        {"mkdir new", MakeDir, "NEWDIR", 0},
        {"mkdir existing", MakeDir, "newdir", DOSERR_ACCESS_DENIED},
        {"mkdir root", MakeDir, "C:\\", DOSERR_ACCESS_DENIED},
        {"mkdir missing parent", MakeDir, "NOPE\\SUB", DOSERR_PATH_NOT_FOUND},
        {"mkdir unmapped drive", MakeDir, "Q:\\DIR", DOSERR_PATH_NOT_FOUND},
        {"rmdir not empty", RemoveDir, "FULL", DOSERR_ACCESS_DENIED},
        {"rmdir missing", RemoveDir, "NOPE", DOSERR_PATH_NOT_FOUND},
        {"rmdir current", RemoveDir, "C:\\WORK", DOSERR_CURRENT_DIRECTORY},
        {"rmdir new", RemoveDir, "NEWDIR", 0},
        {"delete missing", DeleteDosFile, "NOPE.TXT", DOSERR_FILE_NOT_FOUND},
        {"delete read-only", DeleteDosFile, "LOCKED.TXT", DOSERR_ACCESS_DENIED},
        {"delete a directory", DeleteDosFile, "FULL", DOSERR_ACCESS_DENIED},
        {"delete", DeleteDosFile, "full\\A.TXT", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.op(c.path), c.error) << c.what;
    EXPECT_TRUE(HostExists("drive_c/WORK/locked.txt"));
    EXPECT_FALSE(HostExists("drive_c/WORK/Full/a.txt"));
    EXPECT_FALSE(HostExists("drive_c/WORK/NEWDIR"));
}

// A directory that cannot be made is not "access denied" (which says it exists already). Root may
// write anywhere, so as root the calls run in a child process that has given up root.
TEST_F(DosPathTest, MakeDirTellsAnExistingDirectoryFromOneThatCannotBeMade) {
    MakeHostDir("drive_c/WORK/LOCKED");
    // The child that has given up root must still be able to pass through the prefix folder to
    // reach LOCKED.
    chmod(prefix_.c_str(), 0755);
    chmod(Host("drive_c/WORK/LOCKED").c_str(), 0555);
    // Both results travel in one number, the first in the hundreds: 7 and 3 would give 703. The
    // second must stay below 100 for the two to be told apart.
    auto results = [] { return MakeDir("LOCKED\\NEW") * 100 + MakeDir("LOCKED"); };
    int seen;
    if (geteuid() != 0) {
        seen = results();
    } else {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The group goes first, because a process that has given up its root user may no
            // longer change its group.
            if (setgid(65534) != 0 || setuid(65534) != 0) _exit(255);
            int both = results();
            // An exit status carries only 8 bits, too few for the combined number, so the child
            // compares and reports just 0 or 1. _exit keeps it from running the test program's own
            // exit handlers and flushing copied output.
            _exit(both == DOSERR_CANNOT_MAKE * 100 + DOSERR_ACCESS_DENIED ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 255) << "cannot give up root";
        // A match is turned back into the expected number, so both branches end in the same check;
        // -1 stands for any other outcome.
        seen = WEXITSTATUS(status) == 0 ? DOSERR_CANNOT_MAKE * 100 + DOSERR_ACCESS_DENIED : -1;
    }
    EXPECT_EQ(seen, DOSERR_CANNOT_MAKE * 100 + DOSERR_ACCESS_DENIED);
    EXPECT_FALSE(HostExists("drive_c/WORK/LOCKED/NEW"));
}

TEST_F(DosPathTest, MakeDirKeepsTheCaseGiven) {
    // "Work" finds the existing WORK, so only the new last part is created in the spelling given.
    EXPECT_EQ(MakeDir("C:\\Work\\MixedCase"), 0);
    EXPECT_TRUE(HostExists("drive_c/WORK/MixedCase"));
    EXPECT_EQ(GetDosFileAttributes("mixedcase"), DWORD(FA_DIREC));
}

TEST_F(DosPathTest, RenameAndAttributes) {
    Settings("[drives]\nA=" + Host("disk1") + "\n");
    MakeHostDir("disk1");
    WriteHost("drive_c/WORK/one.txt", "1");
    WriteHost("drive_c/WORK/two.txt", "2");
    // The refused renames come first because they need one.txt where it is; the successful one
    // below takes it away.
    EXPECT_EQ(RenameDosFile("NOPE.TXT", "X.TXT"), DOSERR_FILE_NOT_FOUND);
    // An existing target is not overwritten.
    EXPECT_EQ(RenameDosFile("ONE.TXT", "TWO.TXT"), DOSERR_ACCESS_DENIED);
    // Both folders lie under the same prefix on the host, yet the rename is refused because the
    // drive letters differ.
    EXPECT_EQ(RenameDosFile("ONE.TXT", "A:\\ONE.TXT"), DOSERR_NOT_SAME_DEVICE);
    EXPECT_EQ(RenameDosFile("ONE.TXT", "NOPE\\ONE.TXT"), DOSERR_PATH_NOT_FOUND);
    EXPECT_EQ(RenameDosFile("one.TXT", "Three.txt"), 0);
    EXPECT_EQ(ReadHost("drive_c/WORK/Three.txt"), "1");
    EXPECT_EQ(GetDosFileAttributes("three.txt"), DWORD(FA_NORMAL));
    chmod(Host("drive_c/WORK/two.txt").c_str(), 0444);
    EXPECT_EQ(GetDosFileAttributes("TWO.TXT"), DWORD(FA_RDONLY));
    // All bits set means failure: ONE.TXT no longer exists under that name since the rename.
    EXPECT_EQ(GetDosFileAttributes("ONE.TXT"), 0xFFFFFFFFu);
}
