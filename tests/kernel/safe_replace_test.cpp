// The safe replace: links at the target and at a temporary's name, failures that leave the target
// and no temporary, the modes, leftovers of dead writers, and the Win16 calls over it.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "kernel/safe_replace.h"
#include "prefix_test.h"

namespace {

// Tests a file replacement that is written to a temporary in the target's folder and put in place
// only on commit. The same path is driven at three levels: HostReplacement (Begin, write to fd,
// Commit, or CommitTogether for a batch), the calls taking host paths, and the Win16 calls on an
// HFILE. The tests then check the target's text or mode, and mostly that no name starting with
// ".~w16." is left in the folder. Two hooks, for the random numbers and for named temporaries,
// outlive a single test, so TearDown puts both back before the prefix goes.
class SafeReplaceTest : public PrefixTest {
protected:
    void SetUp() override {
        // The base comes first because MakeHostDir builds its path from prefix_, which is empty
        // until the base has made the prefix.
        PrefixTest::SetUp();
        MakeHostDir("dir");
    }
    void TearDown() override {
        kernel::SetReplacementRandomForTest(nullptr);
        kernel::SetNamedTemporariesOnlyForTest(false);
        PrefixTest::TearDown();
    }

    // The names in a folder that look like our temporaries.
    std::vector<std::string> Temporaries(const std::string& relative) const {
        std::vector<std::string> found;
        DIR* dir = opendir(Host(relative).c_str());
        // A folder that cannot be opened gives the same empty list as one without temporaries.
        if (!dir) return found;
        while (dirent* entry = readdir(dir)) {
            // rfind with position 0 can match only at the start of the name, so this is a prefix
            // test. Names come straight from the folder, so a dangling link counts too.
            if (std::string(entry->d_name).rfind(".~w16.", 0) == 0) found.push_back(entry->d_name);
        }
        closedir(dir);
        return found;
    }

    bool IsLink(const std::string& relative) const {
        struct stat st;
        // lstat looks at the link itself; stat would follow it and report the type of the file
        // behind it. A missing name gives false.
        return lstat(Host(relative).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    }

    mode_t ModeOf(const std::string& relative) const {
        struct stat st;
        // The mask drops the file type and keeps the permission bits: a regular file's 0100640
        // becomes 0640. A missing file gives 0, which none of the expected modes equals.
        return stat(Host(relative).c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
};

TEST_F(SafeReplaceTest, ALinkAtTheTargetIsReplacedNeverFollowed) {
    WriteHost("victim", "keep me");
    ASSERT_EQ(symlink(Host("victim").c_str(), Host("dir/list.crd").c_str()), 0);
    ASSERT_TRUE(kernel::ReplaceHostFile(Host("dir/list.crd"), "new"));
    // Writing through the link would also make the target read "new", so the test needs this check
    // and the one on the victim to tell a replacement from a followed link.
    EXPECT_FALSE(IsLink("dir/list.crd"));
    EXPECT_EQ(ReadHost("dir/list.crd"), "new");
    EXPECT_EQ(ReadHost("victim"), "keep me");
    EXPECT_TRUE(Temporaries("dir").empty());
}

// Number 1 leads to the planted name and comes up twice, so one retry is not enough; only the
// third number, 2, gives a free name.
unsigned long long sequence[] = {1, 1, 2};
size_t sequence_at = 0;
unsigned long long NextInSequence() { return sequence[sequence_at++ % 3]; }

TEST_F(SafeReplaceTest, ANameTakenByAPlantedLinkIsPassedOver) {
    // Someone who guessed the next name put a link there: the writer makes another name and writes
    // nothing through the link.
    WriteHost("victim", "keep me");
    // The collision needs a temporary that has a name in the folder, and the test reads that name
    // back through temporary_path().
    kernel::SetNamedTemporariesOnlyForTest(true);
    // A temporary's name is the prefix for its process followed by the number padded to 16 digits,
    // so this is the name that number 1 produces.
    std::string planted = "dir/" + kernel::TemporaryPrefixOf(getpid()) + "0000000000000001";
    ASSERT_EQ(symlink(Host("victim").c_str(), Host(planted).c_str()), 0);
    // The counter is global and must be at 0 before the hook is used, or the numbers would start
    // in the middle of the sequence.
    sequence_at = 0;
    kernel::SetReplacementRandomForTest(NextInSequence);
    kernel::HostReplacement replacement;
    int error = 0;
    ASSERT_TRUE(replacement.Begin(Host("dir/list.crd"), 0666, &error)) << error;
    EXPECT_EQ(replacement.temporary_path(), Host("dir/" + kernel::TemporaryPrefixOf(getpid()) + "0000000000000002"));
    ASSERT_EQ(write(replacement.fd(), "new", 3), 3);
    ASSERT_TRUE(replacement.Commit(&error)) << error;
    EXPECT_EQ(ReadHost("dir/list.crd"), "new");
    EXPECT_EQ(ReadHost("victim"), "keep me");
    // The taken name is skipped, not cleared: the link is still there after the commit, although
    // its name carries this process's own pid.
    EXPECT_TRUE(IsLink(planted));
}

TEST_F(SafeReplaceTest, AFailureLeavesTheTargetAsItWasAndNoTemporary) {
    struct Case {
        const char* what;
        // The case gets the optional itself, not the replacement inside it, so that "dropped" can
        // destroy the object and leave the clean-up to its destructor.
        void (*fail)(std::optional<kernel::HostReplacement>& r, const std::string& target);
    };
    const Case cases[] = {
        {"discarded", [](std::optional<kernel::HostReplacement>& r, const std::string&) { r->Discard(); }},
        {"dropped", [](std::optional<kernel::HostReplacement>& r, const std::string&) { r.reset(); }},
        {"a folder took the target's place",
         [](std::optional<kernel::HostReplacement>& r, const std::string& target) {
             ASSERT_EQ(rename(target.c_str(), (target + ".old").c_str()), 0);
             // A file cannot be renamed over a folder, so the commit has to fail at its last step,
             // after the data has been written.
             ASSERT_EQ(mkdir(target.c_str(), 0777), 0);
             int error = 0;
             EXPECT_FALSE(r->Commit(&error));
             EXPECT_EQ(error, DOSERR_ACCESS_DENIED);
             // rmdir takes only an empty folder, so it also shows that the failed commit put
             // nothing inside. The old file then moves back for the checks shared by all cases.
             ASSERT_EQ(rmdir(target.c_str()), 0);
             ASSERT_EQ(rename((target + ".old").c_str(), target.c_str()), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteHost("dir/list.crd", "old");
        std::optional<kernel::HostReplacement> replacement;
        replacement.emplace();
        int error = 0;
        ASSERT_TRUE(replacement->Begin(Host("dir/list.crd"), 0666, &error));
        ASSERT_EQ(write(replacement->fd(), "new", 3), 3);
        c.fail(replacement, Host("dir/list.crd"));
        // Ends the replacement before the folder is searched. For "dropped" the optional is
        // already empty and this does nothing; for the others the destructor runs after a Discard
        // or a failed Commit.
        replacement.reset();
        EXPECT_EQ(ReadHost("dir/list.crd"), "old");
        EXPECT_TRUE(Temporaries("dir").empty());
    }
}

TEST_F(SafeReplaceTest, ABatchPutsEachFileInPlaceOrLeavesItsTargetAsItWas) {
    // Enough files for the one sync of the file system; among them an old file whose mode is kept, a
    // link at a target (replaced, not followed) and a target a folder takes meanwhile (refused).
    WriteHost("victim", "keep me");
    WriteHost("dir/f3", "old");
    ASSERT_EQ(chmod(Host("dir/f3").c_str(), 0640), 0);
    ASSERT_EQ(symlink(Host("victim").c_str(), Host("dir/f7").c_str()), 0);
    // The batch holds plain pointers, so the objects live on the heap, where growth of this vector
    // does not move them, and must stay alive until CommitTogether returns.
    std::vector<std::unique_ptr<kernel::HostReplacement>> owned;
    std::vector<kernel::HostReplacement*> batch;
    for (int i = 0; i < 12; ++i) {
        owned.push_back(std::make_unique<kernel::HostReplacement>());
        int error = 0;
        ASSERT_TRUE(owned.back()->Begin(Host("dir/f" + std::to_string(i)), 0666, &error)) << error;
        const std::string text = "new " + std::to_string(i);
        ASSERT_EQ(write(owned.back()->fd(), text.data(), text.size()), ssize_t(text.size()));
        batch.push_back(owned.back().get());
    }
    // The folder is made only after Begin has accepted dir/f5, so the refusal comes from the
    // commit and not from Begin.
    ASSERT_EQ(mkdir(Host("dir/f5").c_str(), 0777), 0);
    std::vector<int> errors;
    // The call sizes the empty errors vector itself and fills it in batch order. The failure at
    // index 5 must not stop files 6 to 11.
    kernel::CommitTogether(batch, &errors);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        if (i == 5) {
            EXPECT_EQ(errors[i], DOSERR_ACCESS_DENIED);
            continue;
        }
        EXPECT_EQ(errors[i], 0);
        EXPECT_EQ(ReadHost("dir/f" + std::to_string(i)), "new " + std::to_string(i));
    }
    EXPECT_EQ(ModeOf("dir/f3"), mode_t(0640));
    EXPECT_FALSE(IsLink("dir/f7"));
    EXPECT_EQ(ReadHost("victim"), "keep me");
    EXPECT_TRUE(Temporaries("dir").empty());
}

TEST_F(SafeReplaceTest, ToolsReplaceManyFilesAtOnceEachWholeOrAsItWas) {
    // Through the tools' call: a file in a folder that does not exist and a target a folder holds
    // fail with their host errors; the others are in place, in a batch large enough for one sync.
    WriteHost("dir/f2", "old");
    ASSERT_EQ(mkdir(Host("dir/f4").c_str(), 0777), 0);
    std::vector<std::string> paths, texts;
    for (int i = 0; i < 12; ++i) {
        paths.push_back(Host(i == 6 ? "missing/f6" : "dir/f" + std::to_string(i)));
        texts.push_back("new " + std::to_string(i));
    }
    std::vector<const char*> names;
    std::vector<const void*> data;
    std::vector<size_t> sizes;
    // The pointers are taken in a second loop, once paths and texts are complete: growth of those
    // vectors moves their strings and could leave earlier pointers dangling.
    for (int i = 0; i < 12; ++i) {
        names.push_back(paths[i].c_str());
        data.push_back(texts[i].data());
        sizes.push_back(texts[i].size());
    }
    // Starting at -1 shows that each success is really written as 0 and not just left over.
    std::vector<int> errors(12, -1);
    // The result is the number of files that failed: dir/f4, which is a folder, and missing/f6.
    EXPECT_EQ(ReplaceHostFilesWith(names.data(), data.data(), sizes.data(), 12, errors.data()), 2);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        if (i == 4 || i == 6) {
            EXPECT_NE(errors[i], 0);
            continue;
        }
        EXPECT_EQ(errors[i], 0);
        EXPECT_EQ(ReadHost("dir/f" + std::to_string(i)), texts[i]);
    }
    EXPECT_EQ(errors[6], ENOENT);
    EXPECT_TRUE(Temporaries("dir").empty());
}

TEST_F(SafeReplaceTest, FilesWrittenOneAtATimeWaitUntilCommittedTogether) {
    WriteHost("dir/a", "old a");
    WriteHost("dir/c", "old c");
    int error = -1;
    HOSTREPLACEMENT* a = WriteHostReplacement(Host("dir/a").c_str(), "new a", 5, &error);
    EXPECT_EQ(error, 0);
    HOSTREPLACEMENT* b = WriteHostReplacement(Host("dir/b").c_str(), "new b", 5, &error);
    HOSTREPLACEMENT* c = WriteHostReplacement(Host("dir/c").c_str(), "new c", 5, &error);
    ASSERT_TRUE(a && b && c);
    // A failure gives a null pointer and a host errno, not a DOS error code.
    EXPECT_EQ(WriteHostReplacement(Host("none/d").c_str(), "d", 1, &error), nullptr);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(ReadHost("dir/a"), "old a");  // written beside, not yet in place
    EXPECT_FALSE(std::filesystem::exists(Host("dir/b")));
    // Discarding c takes it out of play before the commit, so dir/c keeps its old text while a and
    // b go in together.
    DiscardHostReplacement(c);
    HOSTREPLACEMENT* waiting[] = {a, b};
    int errors[2] = {-1, -1};
    // The result counts failures, so 0 means that both are in place.
    EXPECT_EQ(CommitHostReplacements(waiting, 2, errors), 0);
    EXPECT_EQ(errors[0], 0);
    EXPECT_EQ(errors[1], 0);
    EXPECT_EQ(ReadHost("dir/a"), "new a");
    EXPECT_EQ(ReadHost("dir/b"), "new b");
    EXPECT_EQ(ReadHost("dir/c"), "old c");
    EXPECT_TRUE(Temporaries("dir").empty());
}

TEST_F(SafeReplaceTest, AWriteThatDoesNotFitLeavesTheTargetAndNoTemporary) {
    WriteHost("dir/list.crd", "old");
    // The size limit is set in a child because it binds the whole process, and a lowered hard
    // limit cannot be raised again without privilege.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills a process that writes past its file size limit. Ignored, it
        // lets the write fail with an error the replacement has to handle.
        signal(SIGXFSZ, SIG_IGN);
        // With 1000 bytes allowed and 5000 to write, the first part may fit, so a short write must
        // not pass for success.
        rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        // Exit code 0 means that the replacement reported its failure. _exit keeps the child from
        // returning into the test runner and taking down the prefix its parent still uses.
        _exit(kernel::ReplaceHostFile(Host("dir/list.crd"), std::string(5000, 'x')) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write past the limit was reported done";
    EXPECT_EQ(ReadHost("dir/list.crd"), "old");
    EXPECT_TRUE(Temporaries("dir").empty());
}

TEST_F(SafeReplaceTest, TheOldFileKeepsItsModeAndANewFileTakesTheGivenOne) {
    // A fixed umask makes the modes of new files predictable: 0777 becomes 0755 and 0666 becomes
    // 0644. The old file's 0640 must come through unchanged.
    mode_t old_mask = umask(022);
    WriteHost("dir/kept", "old");
    ASSERT_EQ(chmod(Host("dir/kept").c_str(), 0640), 0);
    EXPECT_TRUE(kernel::ReplaceHostFile(Host("dir/kept"), "new"));
    EXPECT_EQ(ModeOf("dir/kept"), mode_t(0640));

    kernel::HostReplacement program;
    int error = 0;
    ASSERT_TRUE(program.Begin(Host("dir/setup"), 0777, &error));
    // Nothing was written, so this commits an empty file; only its mode matters here.
    ASSERT_TRUE(program.Commit(&error));
    EXPECT_EQ(ModeOf("dir/setup"), mode_t(0755));
    EXPECT_TRUE(kernel::ReplaceHostFile(Host("dir/plain"), ""));
    EXPECT_EQ(ModeOf("dir/plain"), mode_t(0644));
    umask(old_mask);
}

TEST_F(SafeReplaceTest, LeftoversOfDeadWritersGoAndLiveWritersKeepTheirs) {
    pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) _exit(0);
    // Until it is waited for, an exited child still holds its pid as a zombie and would look
    // alive.
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    pid_t live = fork();
    ASSERT_GE(live, 0);
    if (live == 0) {
        // Keeps this pid in use until the test kills the child after its checks.
        pause();
        _exit(0);
    }
    // A replacement of this process still being written, in the same folder, under a name.
    kernel::SetNamedTemporariesOnlyForTest(true);
    kernel::HostReplacement open;
    int error = 0;
    ASSERT_TRUE(open.Begin(Host("dir/other"), 0666, &error));
    std::string open_name = open.temporary_path().substr(Host("dir/").size());

    const std::string dead_one = kernel::TemporaryPrefixOf(dead) + "aa";
    const std::string live_one = kernel::TemporaryPrefixOf(live) + "bb";
    // Carries this process's own pid but belongs to no replacement open here, as if an earlier
    // process had had the same pid; it must go.
    const std::string pid_come_back = kernel::TemporaryPrefixOf(getpid()) + "cc";
    // The pid is dead on this machine, but the name gives another host, whose processes cannot be
    // judged from here, so the file must stay.
    const std::string other_host = ".~w16.elsewhere." + std::to_string(dead) + ".dd";
    const std::string dead_link = kernel::TemporaryPrefixOf(dead) + "ee";
    for (const std::string& name : {dead_one, live_one, pid_come_back, other_host}) WriteHost("dir/" + name, "x");
    // A link stays even though its pid is dead. It is made with symlink because WriteHost would
    // create an ordinary file.
    ASSERT_EQ(symlink("nowhere", Host("dir/" + dead_link).c_str()), 0);

    // An ordinary replacement is what sweeps the folder; only dead_one and pid_come_back should
    // go.
    EXPECT_TRUE(kernel::ReplaceHostFile(Host("dir/list.crd"), "new"));
    std::vector<std::string> left = Temporaries("dir");
    // readdir gives names in no set order, so both lists are sorted before they are compared.
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {live_one, other_host, dead_link, open_name};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    kill(live, SIGKILL);
    waitpid(live, nullptr, 0);
}

TEST_F(SafeReplaceTest, OpenReplacementWritesTheFileWholeOnCommit) {
    WriteHost("drive_c/WORK/LIST.CRD", "old");
    int error = -1;
    // The name is asked for in lower case while the host file is LIST.CRD; the commit must land on
    // that file and not make a second one beside it.
    HFILE hf = OpenReplacement("C:\\WORK\\list.crd", &error);
    ASSERT_NE(hf, HFILE_ERROR);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(_lwrite(hf, "new text", 8), 8u);
    EXPECT_EQ(ReadHost("drive_c/WORK/LIST.CRD"), "old");
    EXPECT_EQ(CommitReplacement(hf), 0);
    EXPECT_EQ(ReadHost("drive_c/WORK/LIST.CRD"), "new text");
    EXPECT_TRUE(Temporaries("drive_c/WORK").empty());
    EXPECT_EQ(_lwrite(hf, "x", 1), UINT(HFILE_ERROR)) << "the handle is closed";
    EXPECT_EQ(CommitReplacement(hf), DOSERR_INVALID_HANDLE);

    // Several at once: each handle closed as it is put to wait, the old files as they were until
    // the waiting ones are committed, each with its own result.
    HFILE a = OpenReplacement("C:\\WORK\\A.TXT", &error), b = OpenReplacement("C:\\WORK\\LIST.CRD", &error);
    _lwrite(a, "a", 1);
    _lwrite(b, "b", 1);
    EXPECT_EQ(CommitReplacementLater(a), 0);
    // A bad handle between two good ones is refused and adds nothing to the queue, which still
    // holds two entries below.
    EXPECT_EQ(CommitReplacementLater(HFILE(9999)), DOSERR_INVALID_HANDLE);
    EXPECT_EQ(CommitReplacementLater(b), 0);
    EXPECT_EQ(_lwrite(a, "x", 1), UINT(HFILE_ERROR)) << "the handle is closed";
    EXPECT_EQ(ReadHost("drive_c/WORK/LIST.CRD"), "new text");
    // This value means that the file has no attributes to give: A.TXT does not exist until the
    // waiting replacements are committed.
    EXPECT_EQ(GetDosFileAttributes("C:\\WORK\\A.TXT"), 0xFFFFFFFFu);
    int errors[2] = {-1, -1};
    // Unlike CommitHostReplacements, this returns how many were waiting, not how many failed; the
    // failures are in errors, in the order of waiting.
    EXPECT_EQ(CommitWaitingReplacements(errors, 2), 2);
    EXPECT_EQ(errors[0], 0);
    EXPECT_EQ(errors[1], 0);
    EXPECT_EQ(ReadHost("drive_c/WORK/A.TXT") + ReadHost("drive_c/WORK/LIST.CRD"), "ab");
    EXPECT_EQ(CommitWaitingReplacements(errors, 2), 0) << "nothing waits any more";

    // A new program gets its execute bit, as OpenFile gives it.
    hf = OpenReplacement("C:\\WORK\\SETUP.EXE", &error);
    ASSERT_NE(hf, HFILE_ERROR);
    EXPECT_EQ(CommitReplacement(hf), 0);
    EXPECT_NE(ModeOf("drive_c/WORK/SETUP.EXE") & S_IXUSR, 0u);
}

TEST_F(SafeReplaceTest, OpenReplacementRefusesWhatOpenFileWouldAndCloseDiscards) {
    WriteHost("drive_c/WORK/LOCKED.CRD", "old");
    // A rename needs write permission only on the folder, so a read-only target would be replaced
    // unless its own mode is checked first.
    chmod(Host("drive_c/WORK/LOCKED.CRD").c_str(), 0444);
    MakeHostDir("drive_c/WORK/SUB");
    const struct {
        const char* path;
        int error;
    } refused[] = {
        {"C:\\WORK\\LOCKED.CRD", DOSERR_ACCESS_DENIED},
        {"C:\\WORK\\SUB", DOSERR_ACCESS_DENIED},
        {"C:\\", DOSERR_ACCESS_DENIED},
        {"C:\\NOWHERE\\LIST.CRD", DOSERR_PATH_NOT_FOUND},
    };
    for (const auto& r : refused) {
        int error = 0;
        EXPECT_EQ(OpenReplacement(r.path, &error), HFILE_ERROR) << r.path;
        EXPECT_EQ(error, r.error) << r.path;
    }
    EXPECT_EQ(ReadHost("drive_c/WORK/LOCKED.CRD"), "old");

    WriteHost("drive_c/WORK/LIST.CRD", "old");
    HFILE closed = OpenReplacement("C:\\WORK\\LIST.CRD", nullptr);
    // Two replacements of one target can be open at once, and here neither may reach it.
    HFILE discarded = OpenReplacement("C:\\WORK\\LIST.CRD", nullptr);
    ASSERT_NE(closed, HFILE_ERROR);
    ASSERT_NE(discarded, HFILE_ERROR);
    _lwrite(closed, "new", 3);
    _lwrite(discarded, "new", 3);
    // Closing succeeds but throws the new text away; only a commit puts it in place, so a program
    // that just closes its handle leaves the old file whole.
    EXPECT_EQ(_lclose(closed), 0);
    DiscardReplacement(discarded);
    EXPECT_EQ(ReadHost("drive_c/WORK/LIST.CRD"), "old");
    EXPECT_TRUE(Temporaries("drive_c/WORK").empty());
}

}  // namespace
