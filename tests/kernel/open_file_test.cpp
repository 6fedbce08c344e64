/*
 * Exercises file access by DOS name, from OpenFile and its record to reading, writing and seeking
 * on the handle. Most tests put files in the host folder drive_c/WORK, reach them as names in
 * C:\WORK, the current directory at the start, and then look at the host again to see what really
 * changed. OpenFile leaves the full path and the error code in an OFSTRUCT, and a later OF_REOPEN
 * depends on that path. Handles are closed before the host file is compared.
 */
#include <sys/stat.h>

#include <string>
#include <vector>

#include "prefix_test.h"

class OpenFileTest : public PrefixTest {
protected:
    std::string ReadAll(HFILE hf) {
        char buffer[256];
        // A single read of at most 256 bytes, enough for the short files used here. The error
        // value has to be tested before n serves as a length, as it would be a huge one.
        UINT n = _lread(hf, buffer, sizeof buffer);
        if (n == UINT(HFILE_ERROR)) return "<error>";
        return std::string(buffer, n);
    }
    mode_t Mode(const std::string& relative) {
        struct stat st;
        // A file that does not exist also gives 0, so a test that a bit is missing must first make
        // sure that the file was created.
        return stat(Host(relative).c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }
};

TEST_F(OpenFileTest, EachOpenModeAndTheReopenRecord) {
    WriteHost("drive_c/WORK/Data.Txt", "hello");
    struct Case {
        UINT style;
        // A false reads only means that reading is not tried; a false writes means that _lwrite
        // must fail.
        bool reads, writes;
        const char* after;  // the file's contents after writing "X" at its start
    };
    const Case cases[] = {
        {OF_READ, true, false, "hello"}, {OF_WRITE, false, true, "Xello"},         {OF_READWRITE, true, true, "Xello"},
        {OF_CREATE, false, true, "X"},   {OF_CREATE | OF_WRITE, false, true, "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // Written afresh for each style, since an earlier case leaves "Xello" or "X" behind.
        WriteHost("drive_c/WORK/Data.Txt", "hello");
        OFSTRUCT of;
        // Filled with junk, so that an error code of 0 below must have been set by OpenFile and is
        // not left over.
        memset(&of, 0x55, sizeof of);
        HFILE hf = OpenFile("data.txt", &of, c.style);
        ASSERT_NE(hf, HFILE_ERROR);
        EXPECT_EQ(of.cBytes, sizeof(OFSTRUCT));
        EXPECT_EQ(of.nErrCode, 0);
        EXPECT_NE(of.fFixedDisk, 0);
        EXPECT_STREQ(of.szPathName, "C:\\WORK\\DATA.TXT");
        if (c.reads) {
            EXPECT_EQ(ReadAll(hf), "hello");
        }
        // Reading moved the position to 5; back at 0, the "X" replaces the "h" and gives "Xello".
        // A created file was emptied first and ends up as "X".
        _llseek(hf, 0, 0);
        EXPECT_EQ(_lwrite(hf, "X", 1), c.writes ? 1u : UINT(HFILE_ERROR));
        EXPECT_EQ(_lclose(hf), 0);
        EXPECT_EQ(ReadHost("drive_c/WORK/Data.Txt"), c.after);
    }
}

TEST_F(OpenFileTest, ReopenUsesThePathInTheRecord) {
    MakeHostDir("drive_c/WORK/sub");
    WriteHost("drive_c/WORK/sub/Card.crd", "cards");
    OFSTRUCT of;
    // OF_EXIST fills in the record but leaves no handle open, so there is nothing to close here.
    ASSERT_NE(OpenFile("sub\\card.crd", &of, OF_EXIST), HFILE_ERROR);
    // From here a relative sub\card.crd would no longer be found, so the reopen works only if the
    // record holds the full path.
    ASSERT_EQ(SetCurrentDir("C:\\WINDOWS"), 0);
    HFILE hf = OpenFile("ignored.txt", &of, OF_REOPEN | OF_READ);
    ASSERT_NE(hf, HFILE_ERROR);
    EXPECT_EQ(ReadAll(hf), "cards");
    _lclose(hf);
    // With OF_REOPEN the name may be null. OF_CREATE then empties the existing file, which keeps
    // its host spelling Card.crd.
    hf = OpenFile(nullptr, &of, OF_REOPEN | OF_CREATE);
    ASSERT_NE(hf, HFILE_ERROR);
    _lclose(hf);
    EXPECT_EQ(ReadHost("drive_c/WORK/sub/Card.crd"), "");
}

TEST_F(OpenFileTest, ErrorsCarryDosCodes) {
    MakeHostDir("drive_c/WORK/folder");
    WriteHost("drive_c/WORK/locked.txt", "x");
    chmod(Host("drive_c/WORK/locked.txt").c_str(), 0444);
    struct Case {
        const char* name;
        UINT style;
        WORD error;
    };
    const Case cases[] = {
        {"missing.txt", OF_READ, DOSERR_FILE_NOT_FOUND},
        {"C:\\WORK\\missing.txt", OF_EXIST, DOSERR_FILE_NOT_FOUND},
        {"nodir\\file.txt", OF_READ, DOSERR_PATH_NOT_FOUND},
        {"nodir\\file.txt", OF_CREATE, DOSERR_PATH_NOT_FOUND},
        {"Q:\\file.txt", OF_READ, DOSERR_PATH_NOT_FOUND},
        {"locked.txt", OF_WRITE, DOSERR_ACCESS_DENIED},
        {"locked.txt", OF_READWRITE, DOSERR_ACCESS_DENIED},
        {"locked.txt", OF_CREATE, DOSERR_ACCESS_DENIED},
        {"locked.txt", OF_EXIST | OF_WRITE, DOSERR_ACCESS_DENIED},
        {"folder", OF_READ, DOSERR_ACCESS_DENIED},
        {"bad|name.txt", OF_PARSE, DOSERR_PATH_NOT_FOUND},
        {"*.crd", OF_PARSE, DOSERR_PATH_NOT_FOUND},
        {"", OF_READ, DOSERR_FILE_NOT_FOUND},
    };
    // A missing file in a known folder and a missing folder or drive give different codes.
    // OF_CREATE makes no folders, and a malformed name or a wildcard fails even when it is only
    // parsed.
    for (const Case& c : cases) {
        OFSTRUCT of;
        EXPECT_EQ(OpenFile(c.name, &of, c.style), HFILE_ERROR) << c.name;
        EXPECT_EQ(of.nErrCode, c.error) << c.name;
    }
    // The refused OF_CREATE must not have emptied the file on its way to the error.
    EXPECT_EQ(ReadHost("drive_c/WORK/locked.txt"), "x");
    OFSTRUCT of;
    // OF_EXIST also checks the access asked for: reading passes here, while OF_EXIST with OF_WRITE
    // fails in the table above.
    ASSERT_NE(OpenFile("locked.txt", &of, OF_READ | OF_EXIST), HFILE_ERROR);
}

TEST_F(OpenFileTest, ExistParseAndDelete) {
    OFSTRUCT of;
    // OF_PARSE only builds the full path: nothing on disk needs to exist or changes.
    EXPECT_EQ(OpenFile("new\\..\\Sub\\name.", &of, OF_PARSE), 0);
    // "new\.." cancels out although no such folder exists, the dot at the end is dropped, and the
    // rest is put after the current directory in capitals.
    EXPECT_STREQ(of.szPathName, "C:\\WORK\\SUB\\NAME");
    EXPECT_EQ(OpenFile("a:x.txt", &of, OF_PARSE), HFILE_ERROR);
    EXPECT_FALSE(HostExists("drive_c/WORK/Sub"));

    // OF_EXIST with OF_CREATE creates the file, closes it and returns a nonzero value.
    HFILE hf = OpenFile("Fresh.crd", &of, OF_EXIST | OF_CREATE);
    EXPECT_NE(hf, HFILE_ERROR);
    EXPECT_NE(hf, 0);
    // Reading 0 bytes needs no buffer, so the error can only come from the handle.
    EXPECT_EQ(_lread(hf, nullptr, 0), UINT(HFILE_ERROR));  // the handle is closed already
    EXPECT_TRUE(HostExists("drive_c/WORK/Fresh.crd"));
    EXPECT_NE(OpenFile("FRESH.CRD", &of, OF_EXIST | OF_WRITE), HFILE_ERROR);

    EXPECT_NE(OpenFile("fresh.crd", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_FALSE(HostExists("drive_c/WORK/Fresh.crd"));
    EXPECT_EQ(OpenFile("fresh.crd", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);
}

TEST_F(OpenFileTest, BareNamesAreSearchedForAsWindowsDoes) {
    MakeHostDir("bin");
    std::string path = Host("bin") + ":/usr/bin";
    const char* old_path = getenv("PATH");
    // Copied into a string, because setenv may invalidate the pointer that getenv returned.
    std::string saved = old_path ? old_path : "";
    setenv("PATH", path.c_str(), 1);
    WriteHost("bin/TOOL.DAT", "path");
    WriteHost("drive_c/WINDOWS/SYSTEM/tool.dat", "system");
    WriteHost("drive_c/WINDOWS/Tool.Dat", "windows");
    WriteHost("drive_c/WORK/tool.dat", "current");
    struct Step {
        const char* remove_after;  // the copy found is removed before the next look
        const char* found;
        // Null where the DOS path is not compared, as for the copy found through PATH.
        const char* path_name;
    };
    // In search order: current directory, Windows directory, its SYSTEM folder, then PATH.
    // Removing each copy after it is found uncovers the next, and the last step leaves none.
    const Step steps[] = {
        {"drive_c/WORK/tool.dat", "current", "C:\\WORK\\TOOL.DAT"},
        {"drive_c/WINDOWS/Tool.Dat", "windows", "C:\\WINDOWS\\TOOL.DAT"},
        {"drive_c/WINDOWS/SYSTEM/tool.dat", "system", "C:\\WINDOWS\\SYSTEM\\TOOL.DAT"},
        {"bin/TOOL.DAT", "path", nullptr},
    };
    for (const Step& s : steps) {
        OFSTRUCT of;
        HFILE hf = OpenFile("tool.dat", &of, OF_READ);
        ASSERT_NE(hf, HFILE_ERROR) << s.found;
        EXPECT_EQ(ReadAll(hf), s.found);
        if (s.path_name) {
            EXPECT_STREQ(of.szPathName, s.path_name);
        }
        _lclose(hf);
        unlink(Host(s.remove_after).c_str());
    }
    OFSTRUCT of;
    EXPECT_EQ(OpenFile("tool.dat", &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);
    // A name with a path is never searched for.
    WriteHost("drive_c/WINDOWS/only.dat", "w");
    // The file does exist in the Windows directory, but ".\" is enough to make this a name with a
    // path.
    EXPECT_EQ(OpenFile(".\\only.dat", &of, OF_READ), HFILE_ERROR);
    setenv("PATH", saved.c_str(), 1);
}

TEST_F(OpenFileTest, TheProgramsDirectoryIsOnTheSearchOrder) {
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    // readlink adds no terminating zero, so the length comes from n.
    std::string folder(exe, size_t(n));
    folder.resize(folder.rfind('/') + 1);
    if (access(folder.c_str(), W_OK) != 0) GTEST_SKIP() << "cannot put a file beside the test program";
    // A name of this test's own, so that parallel runs do not meet.
    std::string name = "K" + prefix_.substr(prefix_.size() - 6) + ".TST";
    std::string host = folder + name;
    {
        // The block closes the stream, so the text is in the file before OpenFile looks for it.
        std::ofstream out(host);
        out << "beside the program";
    }
    OFSTRUCT of;
    HFILE hf = OpenFile(name.c_str(), &of, OF_READ);
    // Removed before the first check that could end the test, so that no file stays behind. The
    // open handle can still read it, since a POSIX file lives until its last descriptor is closed.
    unlink(host.c_str());
    ASSERT_NE(hf, HFILE_ERROR);
    EXPECT_EQ(ReadAll(hf), "beside the program");
    _lclose(hf);
    char dos[PATH_MAX];
    ASSERT_TRUE(HostPathToDos(folder.c_str(), dos, sizeof dos));
    std::string upper = name;
    AnsiUpper(&upper[0]);
    // HostPathToDos gives the folder without a backslash at its end, although the host path had a
    // slash there.
    EXPECT_EQ(std::string(of.szPathName), std::string(dos) + "\\" + upper);
}

TEST_F(OpenFileTest, TooLongPathFailsWithoutOverflow) {
    std::string deep;
    for (int i = 0; i < 14; ++i) {
        deep += "DIRECTOR" + std::to_string(i % 10) + "\\";
        // Each level adds ten characters, 140 in all, which with the drive and file name is too
        // long for szPathName. The folders are really made, so that a missing one cannot be the
        // cause of the error.
        ASSERT_EQ(MakeDir(deep.c_str()), 0);
    }
    struct {
        OFSTRUCT of;
        // Lies behind the record, so that a path written past the end of szPathName would
        // overwrite some of the '#' characters.
        char guard[32];
    } record;
    memset(&record, '#', sizeof record);
    std::string name = deep + "FILE.TXT";
    EXPECT_EQ(OpenFile(name.c_str(), &record.of, OF_CREATE), HFILE_ERROR);
    EXPECT_EQ(record.of.nErrCode, DOSERR_PATH_NOT_FOUND);
    // The path is cut to what fits, with the last byte kept for the terminating zero.
    EXPECT_EQ(strnlen(record.of.szPathName, OFS_MAXPATHNAME), size_t(OFS_MAXPATHNAME - 1));
    EXPECT_EQ(std::string(record.guard, sizeof record.guard), std::string(sizeof record.guard, '#'));
    EXPECT_EQ(OpenFile(name.c_str(), &record.of, OF_PARSE), HFILE_ERROR);
}

TEST_F(OpenFileTest, PathNameIsInOemCharacters) {
    WriteHost("drive_c/WORK/caf\xC3\xA9.txt", "coffee");  // UTF-8 on the host
    OFSTRUCT of;
    // The program's capital letter must find the small one on the host, so case is folded beyond
    // ASCII too.
    HFILE hf = OpenFile("CAF\xC9.TXT", &of, OF_READ);  // ANSI from the program
    ASSERT_NE(hf, HFILE_ERROR);
    _lclose(hf);
    EXPECT_STREQ(of.szPathName, "C:\\WORK\\CAF\x90.TXT");  // OEM capital E acute
    // The record's path is OEM, unlike a name passed in: reading 0x90 as ANSI here would look for
    // a different file.
    hf = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
    ASSERT_NE(hf, HFILE_ERROR);
    EXPECT_EQ(ReadAll(hf), "coffee");
    _lclose(hf);
}

TEST_F(OpenFileTest, TooManyOpenFiles) {
    WriteHost("drive_c/WORK/one.txt", "1");
    std::vector<HFILE> open;
    OFSTRUCT of;
    for (;;) {
        HFILE hf = OpenFile("one.txt", &of, OF_READ);
        if (hf == HFILE_ERROR) break;
        open.push_back(hf);
        // Ends the test if no limit is ever met, instead of looping for good.
        ASSERT_LT(open.size(), 1000u);
    }
    // The record still describes the last attempt, the one that failed.
    EXPECT_EQ(of.nErrCode, DOSERR_TOO_MANY_OPEN_FILES);
    EXPECT_GE(open.size(), 20u);
    EXPECT_EQ(_lclose(open.back()), 0);
    open.pop_back();
    // One closed handle is enough to make room for another. It joins the list so that the loop
    // below closes them all.
    HFILE again = OpenFile("one.txt", &of, OF_READ);
    EXPECT_NE(again, HFILE_ERROR);
    open.push_back(again);
    for (HFILE hf : open) EXPECT_EQ(_lclose(hf), 0);
}

TEST_F(OpenFileTest, ReadWriteSeekAndTruncate) {
    HFILE hf = _lcreat("work.bin", 0);
    ASSERT_NE(hf, HFILE_ERROR);
    EXPECT_EQ(_lwrite(hf, "0123456789", 10), 10u);
    EXPECT_EQ(_llseek(hf, 0, 1), 10);
    // Origin 2 counts from the end: 10 - 4 = 6, which leaves "6789" to read. Origin 1 above counts
    // from the current position.
    EXPECT_EQ(_llseek(hf, -4, 2), 6);
    char buffer[16] = {};
    EXPECT_EQ(_lread(hf, buffer, sizeof buffer), 4u);  // a short read at the end
    EXPECT_STREQ(buffer, "6789");
    // At the end of the file a read gives 0, which is not an error.
    EXPECT_EQ(_lread(hf, buffer, sizeof buffer), 0u);
    EXPECT_EQ(_llseek(hf, 3, 0), 3);
    EXPECT_EQ(_lwrite(hf, "", 0), 0u);  // writing nothing cuts the file here
    EXPECT_EQ(_llseek(hf, 0, 2), 3);
    // A position before the start and an unknown origin are both refused, and the handle can still
    // be closed normally afterwards.
    EXPECT_EQ(_llseek(hf, -1, 0), HFILE_ERROR);
    EXPECT_EQ(_llseek(hf, 0, 7), HFILE_ERROR);
    EXPECT_EQ(_lclose(hf), 0);
    EXPECT_EQ(ReadHost("drive_c/WORK/work.bin"), "012");

    // Stale handles are refused by every call.
    for (HFILE stale : {hf, HFILE(0), HFILE(4), HFILE(-1), HFILE(30000)}) {
        EXPECT_EQ(_lread(stale, buffer, 1), UINT(HFILE_ERROR)) << stale;
        EXPECT_EQ(_lwrite(stale, "x", 1), UINT(HFILE_ERROR)) << stale;
        EXPECT_EQ(_hread(stale, buffer, 1), HFILE_ERROR) << stale;
        EXPECT_EQ(_hwrite(stale, "x", 1), HFILE_ERROR) << stale;
        EXPECT_EQ(_llseek(stale, 0, 0), HFILE_ERROR) << stale;
        EXPECT_EQ(_lclose(stale), HFILE_ERROR) << stale;
    }
}

TEST_F(OpenFileTest, LargeReadsAndWritesInOneCall) {
    std::vector<char> data(200000);
    // The pattern runs through all 256 byte values, so a call that translated line ends or stopped
    // at a zero would show.
    for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 7);
    HFILE hf = _lcreat("BIG.DAT", 0);
    // 200000 does not fit in 16 bits: a count cut to that width would come out as 3392.
    EXPECT_EQ(_hwrite(hf, data.data(), LONG(data.size())), LONG(data.size()));
    _lclose(hf);
    hf = _lopen("big.dat", READ);
    // Ten bytes more than the file holds, so the count returned must be what was read, not what
    // was asked for.
    std::vector<char> back(data.size() + 10);
    EXPECT_EQ(_hread(hf, back.data(), LONG(back.size())), LONG(data.size()));
    back.resize(data.size());
    EXPECT_EQ(back, data);
    _lclose(hf);
    EXPECT_EQ(_lopen("big.dat", 3), HFILE_ERROR);  // no such access mode
    EXPECT_EQ(_lopen("none.dat", READ), HFILE_ERROR);
}

TEST_F(OpenFileTest, ProgramFilesGetTheExecuteBit) {
    struct Case {
        const char* name;
        bool executable;
    };
    const Case cases[] = {
        {"SETUP.EXE", true}, {"run.bat", true}, {"Tool.Com", true}, {"README.TXT", false}, {"EXE", false}};
    for (const Case& c : cases) {
        HFILE hf = _lcreat(c.name, 0);
        ASSERT_NE(hf, HFILE_ERROR);
        _lclose(hf);
        // The ending decides, in either case of letters; a file named just "EXE" has no ending and
        // stays plain. 0100 is the owner's execute bit.
        EXPECT_EQ((Mode(std::string("drive_c/WORK/") + c.name) & 0100) != 0, c.executable) << c.name;
    }
    OFSTRUCT of;
    // OF_CREATE has to set the bit as _lcreat does.
    _lclose(OpenFile("drillo.exe", &of, OF_CREATE));
    EXPECT_NE(Mode("drive_c/WORK/drillo.exe") & 0100, 0u);
}

TEST_F(OpenFileTest, ReadOnlyAttributeOnCreate) {
    HFILE hf = _lcreat("FIXED.TXT", FA_RDONLY);
    ASSERT_NE(hf, HFILE_ERROR);
    EXPECT_EQ(_lwrite(hf, "abc", 3), 3u);  // the creating handle may still write
    _lclose(hf);
    EXPECT_EQ(ReadHost("drive_c/WORK/FIXED.TXT"), "abc");
    // Once the creating handle is closed, the attribute holds for each new open.
    EXPECT_EQ(_lopen("FIXED.TXT", WRITE), HFILE_ERROR);
    EXPECT_EQ(GetDosFileAttributes("FIXED.TXT"), DWORD(FA_RDONLY));
}

// Folder listings are kept between calls: every change made to a folder that had been still (and so was
// kept) shows at once, from this process or from outside.
TEST_F(OpenFileTest, KeptFolderListingsFollowEveryChange) {
    MakeHostDir("drive_c/WORK/still");
    WriteHost("drive_c/WORK/still/old.txt", "x");
    sleep(3);  // still long enough to be kept
    OFSTRUCT of;
    auto exists = [&](const char* name) { return OpenFile(name, &of, OF_EXIST) != HFILE_ERROR; };
    EXPECT_TRUE(exists("C:\\WORK\\STILL\\OLD.TXT"));
    // Asked before the file exists, so that a remembered "not found" would show in the next check.
    EXPECT_FALSE(exists("C:\\WORK\\STILL\\NEW.TXT"));
    WriteHost("drive_c/WORK/still/New.txt", "y");  // made outside the platform
    EXPECT_TRUE(exists("C:\\WORK\\STILL\\NEW.TXT"));
    // Renamed by a host call, which tells the platform nothing: the old name must go and the new
    // one appear.
    ASSERT_EQ(rename(Host("drive_c/WORK/still/old.txt").c_str(), Host("drive_c/WORK/still/moved.txt").c_str()), 0);
    EXPECT_FALSE(exists("C:\\WORK\\STILL\\OLD.TXT"));
    EXPECT_TRUE(exists("C:\\WORK\\STILL\\MOVED.TXT"));
    // This time the platform itself makes the change, and its own listing has to follow just as
    // well.
    EXPECT_NE(OpenFile("C:\\WORK\\STILL\\NEW.TXT", &of, OF_DELETE), HFILE_ERROR);
    EXPECT_FALSE(exists("C:\\WORK\\STILL\\NEW.TXT"));
}
