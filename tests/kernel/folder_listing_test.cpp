// Kept folder listings stay true: what another process does to a kept folder shows at the next call,
// within the same second too, both with change notices and by stamps alone; what we do shows at once;
// a listing changed name by name gives every name the DOS name a fresh reading gives it.
#include <dirent.h>
#include <sys/wait.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "kernel/folder_listing.h"
#include "prefix_test.h"

namespace {

class FolderListingTest : public PrefixTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        PrefixTest::SetUp();
        kernel::FollowChangeNotices(GetParam());
    }
    void TearDown() override {
        kernel::FollowChangeNotices(true);
        PrefixTest::TearDown();
    }
    std::vector<std::string> Listed() {
        std::vector<std::string> names;
        DOSFINDDATA data;
        for (int rc = FindDosFirst("C:\\WORK\\KEPT\\*.*", FA_NORMAL, &data); rc == 0; rc = FindDosNext(&data))
            names.push_back(data.name);
        FindDosClose(&data);
        return names;
    }
    bool Exists(const char* name) {
        OFSTRUCT of;
        return OpenFile((std::string("C:\\WORK\\KEPT\\") + name).c_str(), &of, OF_EXIST) != HFILE_ERROR;
    }
    // Runs changes in a process of its own, as another program would.
    void InAnotherProcess(void (*changes)(const std::string& folder)) {
        const std::string folder = Host("drive_c/WORK/KEPT");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            changes(folder);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
};

TEST_P(FolderListingTest, AnotherProcessesChangesShowAtTheNextCall) {
    MakeHostDir("drive_c/WORK/KEPT");
    WriteHost("drive_c/WORK/KEPT/OLD.TXT", "x");
    WriteHost("drive_c/WORK/KEPT/GONE.TXT", "x");
    if (!GetParam()) sleep(3);  // kept by its stamp only once still for long enough
    ASSERT_EQ(Listed(), (std::vector<std::string>{"GONE.TXT", "OLD.TXT"}));
    ASSERT_TRUE(Exists("OLD.TXT"));
    // Host calls behind the platform's back, and the platform's own calls in the other process; all in
    // the same second as the listing above.
    InAnotherProcess([](const std::string& folder) {
        std::ofstream(folder + "/New.txt") << "y";
        if (unlink((folder + "/GONE.TXT").c_str()) != 0) _exit(1);
        if (RenameDosFile("C:\\WORK\\KEPT\\OLD.TXT", "C:\\WORK\\KEPT\\MOVED.TXT") != 0) _exit(2);
    });
    EXPECT_EQ(Listed(), (std::vector<std::string>{"MOVED.TXT", "NEW.TXT"}));
    EXPECT_TRUE(Exists("NEW.TXT"));
    EXPECT_FALSE(Exists("GONE.TXT"));
    EXPECT_FALSE(Exists("OLD.TXT"));
    // Our change, then another process's in the same second: both show.
    ASSERT_EQ(RenameDosFile("C:\\WORK\\KEPT\\MOVED.TXT", "C:\\WORK\\KEPT\\OURS.TXT"), 0);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"NEW.TXT", "OURS.TXT"}));
    InAnotherProcess([](const std::string& folder) {
        if (rename((folder + "/OURS.TXT").c_str(), (folder + "/THEIRS.TXT").c_str()) != 0) _exit(1);
        if (mkdir((folder + "/SUB").c_str(), 0777) != 0) _exit(2);
    });
    EXPECT_FALSE(Exists("OURS.TXT"));
    EXPECT_TRUE(Exists("THEIRS.TXT"));
    EXPECT_EQ(GetDosFileAttributes("C:\\WORK\\KEPT\\SUB"), DWORD(FA_DIREC));
    // A folder on the way replaced: the path leads to the new one.
    InAnotherProcess([](const std::string& folder) {
        if (rename(folder.c_str(), (folder + ".old").c_str()) != 0 || mkdir(folder.c_str(), 0777) != 0) _exit(1);
        std::ofstream(folder + "/FRESH.TXT") << "z";
    });
    EXPECT_EQ(Listed(), std::vector<std::string>{"FRESH.TXT"});
}

TEST_P(FolderListingTest, OurOwnChangesShowAtOnce) {
    MakeHostDir("drive_c/WORK/KEPT");
    if (!GetParam()) sleep(3);
    ASSERT_EQ(Listed(), std::vector<std::string>{});
    OFSTRUCT of;
    _lclose(OpenFile("C:\\WORK\\KEPT\\A.TXT", &of, OF_CREATE));
    EXPECT_EQ(Listed(), std::vector<std::string>{"A.TXT"});
    ASSERT_EQ(RenameDosFile("C:\\WORK\\KEPT\\A.TXT", "C:\\WORK\\KEPT\\B.TXT"), 0);
    EXPECT_EQ(Listed(), std::vector<std::string>{"B.TXT"});
    EXPECT_FALSE(Exists("A.TXT"));
    ASSERT_EQ(MakeDir("C:\\WORK\\KEPT\\DIR"), 0);
    ASSERT_EQ(RenameDosFile("C:\\WORK\\KEPT\\B.TXT", "C:\\WORK\\KEPT\\DIR\\C.TXT"), 0);
    EXPECT_EQ(Listed(), std::vector<std::string>{});
    EXPECT_TRUE(Exists("DIR\\C.TXT"));
    ASSERT_EQ(DeleteDosFile("C:\\WORK\\KEPT\\DIR\\C.TXT"), 0);
    ASSERT_EQ(RemoveDir("C:\\WORK\\KEPT\\DIR"), 0);
    EXPECT_EQ(GetDosFileAttributes("C:\\WORK\\KEPT\\DIR"), 0xFFFFFFFF);
}

// A file we made is known to be a file without asking the host, until the host tells otherwise: removed
// and a folder made in its place, or a link to a folder renamed over it, by another process, each is the
// folder, which OF_EXIST does not take for a file.
TEST_P(FolderListingTest, AFileWeMadeIsWhatTheHostHasOnceAnotherProcessReplacesIt) {
    MakeHostDir("drive_c/WORK/KEPT");
    if (!GetParam()) sleep(3);
    ASSERT_EQ(Listed(), std::vector<std::string>{});
    OFSTRUCT of;
    _lclose(OpenFile("C:\\WORK\\KEPT\\A.TXT", &of, OF_CREATE));
    _lclose(OpenFile("C:\\WORK\\KEPT\\B.TXT", &of, OF_CREATE));
    InAnotherProcess([](const std::string& folder) {
        if (unlink((folder + "/A.TXT").c_str()) != 0 || mkdir((folder + "/A.TXT").c_str(), 0777) != 0) _exit(1);
        if (mkdir((folder + "/SUB").c_str(), 0777) != 0 || symlink("SUB", (folder + "/LINK").c_str()) != 0 ||
            rename((folder + "/LINK").c_str(), (folder + "/B.TXT").c_str()) != 0)
            _exit(2);
    });
    for (const char* name : {"C:\\WORK\\KEPT\\A.TXT", "C:\\WORK\\KEPT\\B.TXT"}) {
        EXPECT_EQ(GetDosFileAttributes(name), DWORD(FA_DIREC)) << name;
        EXPECT_EQ(OpenFile(name, &of, OF_EXIST), HFILE_ERROR) << name;
    }
}

// A folder above a drive's folder moved away and another put in its place: the drive leads to the new.
TEST_P(FolderListingTest, ADriveWhoseFolderAboveIsReplacedLeadsToTheNewOne) {
    MakeHostDir("outer");
    MakeHostDir("outer/disk");
    WriteHost("outer/disk/OLD.TXT", "x");
    Settings("[drives]\nD=" + Host("outer/disk") + "\n");
    if (!GetParam()) sleep(3);
    EXPECT_NE(GetDosFileAttributes("D:\\OLD.TXT"), 0xFFFFFFFF);
    InAnotherProcess([](const std::string& folder) {
        const std::string outer = folder.substr(0, folder.find("/drive_c/")) + "/outer";
        if (rename(outer.c_str(), (outer + ".old").c_str()) != 0 || mkdir(outer.c_str(), 0777) != 0 ||
            mkdir((outer + "/disk").c_str(), 0777) != 0)
            _exit(1);
        std::ofstream(outer + "/disk/NEW.TXT") << "y";
    });
    EXPECT_EQ(GetDosFileAttributes("D:\\OLD.TXT"), 0xFFFFFFFF);
    EXPECT_NE(GetDosFileAttributes("D:\\NEW.TXT"), 0xFFFFFFFF);
}

INSTANTIATE_TEST_SUITE_P(NoticesAndStamps, FolderListingTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithNotices" : "ByStampsAlone";
                         });

std::map<std::string, std::string> DosNames(const kernel::FolderListing& listing) {
    std::map<std::string, std::string> names;
    for (const auto& [host, name] : listing.names()) names[host] = name.dos;
    return names;
}

// Names whose aliases share their stem and extension, so they are numbered among themselves.
std::vector<std::string> NamesOfOneAlias() {
    const kernel::DosNameParts first = kernel::DosNamePartsOf("Spanish 0.crd");
    std::vector<std::string> names = {"Spanish 0.crd"};
    for (int i = 1; names.size() < 3 && i < 100000; ++i) {
        const std::string name = "Spanish " + std::to_string(i) + ".crd";
        const kernel::DosNameParts parts = kernel::DosNamePartsOf(name);
        if (parts.stem == first.stem && parts.ext == first.ext) names.push_back(name);
    }
    return names;
}

TEST(FolderNamesTest, NameByNameGivesWhatAFreshReadingGives) {
    std::vector<std::string> names = NamesOfOneAlias();
    ASSERT_EQ(names.size(), 3u);
    const std::string alias_of_first = kernel::AliasOf(kernel::DosNamePartsOf(names[0]), 1);
    // Twins in case, a short name of alias form that takes an alias's place, a hidden name.
    for (const char* other : {"a.crd", "A.CRD", "b.crd", "B.crd", "x.tar.gz", ".hidden", "README"})
        names.push_back(other);
    names.push_back(alias_of_first);
    kernel::FolderListing changed;
    for (const std::string& name : names) changed.Add(name, DT_REG);
    EXPECT_EQ(changed.Entry("A.CRD")->dos, "A.CRD");
    EXPECT_EQ(changed.Entry("a.crd")->dos.substr(changed.Entry("a.crd")->dos.find('~')), "~1.CRD");
    EXPECT_EQ(changed.Entry(alias_of_first)->dos, alias_of_first);
    EXPECT_EQ(changed.Entry(names[0])->dos.substr(6), "~2.CRD");
    // Take names away and bring some back, in an order of their own.
    for (const std::string& name : {alias_of_first, std::string("A.CRD"), names[1], std::string("b.crd")})
        changed.Remove(name);
    changed.Add("b.crd", DT_REG);
    std::vector<std::string> left;
    for (const auto& [host, name] : changed.names()) left.push_back(host);
    std::reverse(left.begin(), left.end());
    kernel::FolderListing fresh;
    for (const std::string& name : left) fresh.Add(name, DT_REG);
    EXPECT_EQ(DosNames(changed), DosNames(fresh));
    EXPECT_EQ(changed.Entry(names[0])->dos.substr(6), "~1.CRD") << "the alias it had before";
    EXPECT_EQ(changed.Entry("a.crd")->dos, "A.CRD") << "its twin in capitals is gone";
    std::string host;
    ASSERT_TRUE(kernel::FindListedName(changed, changed.Entry(names[2])->dos, &host));
    EXPECT_EQ(host, names[2]);
}

}  // namespace
