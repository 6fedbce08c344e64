// DOS names of host files that are not 8.3 names: the alias's shape, that the name listed opens the
// same file (through the OEM reopen record too), and that an alias does not move when other files come.
#include <set>
#include <string>
#include <vector>

#include "kernel/dos_names.h"
#include "prefix_test.h"

namespace {

class DosNamesTest : public PrefixTest {
protected:
    std::vector<std::string> Listed(const char* pattern = "*.*", UINT attrib = FA_NORMAL) {
        std::vector<std::string> names;
        DOSFINDDATA data;
        for (int rc = FindDosFirst(pattern, attrib, &data); rc == 0; rc = FindDosNext(&data))
            names.push_back(data.name);
        FindDosClose(&data);
        return names;
    }
    // Opens a DOS name through the reopen record, as the file dialogs and the card file reader do, and
    // reads what the file holds.
    std::string ReadThroughReopen(const std::string& name) {
        OFSTRUCT of;
        if (OpenFile(name.c_str(), &of, OF_PARSE) == HFILE_ERROR) return "(no parse)";
        HFILE hf = OpenFile(nullptr, &of, OF_REOPEN | OF_READ);
        if (hf == HFILE_ERROR) return "(no open)";
        char buffer[64] = {};
        UINT n = _lread(hf, buffer, sizeof buffer - 1);
        _lclose(hf);
        return std::string(buffer, n == UINT(HFILE_ERROR) ? 0 : n);
    }
};

TEST_F(DosNamesTest, EveryListedNameOpensItsOwnFile) {
    // Each file holds its own host name, so a name that reaches the wrong file shows.
    const std::vector<std::string> hosts = {
        "Spanish Verbs.crd",
        "spanish nouns.crd",
        "capitals_of_europe.crd",
        "Ärger.crd",
        "日本語.crd",
        "a.crd",
        "A.CRD",
        "b.crd",
        "x.tar.gz",
        "über.crd",
        "noext name",
        ".hidden.crd",
        "Z\xC3\xA9.CRD",
    };
    for (const std::string& host : hosts) WriteHost("drive_c/WORK/" + host, host);
    const std::vector<std::string> listed = Listed();
    // Every visible file is listed once, by a name that fits DOSFINDDATA.
    EXPECT_EQ(listed.size(), hosts.size() - 1) << "the dot file is hidden";
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
    std::set<std::string> reached;
    for (const std::string& name : listed) {
        EXPECT_LE(name.size(), 12u) << name;
        std::string contents = ReadThroughReopen(name);
        EXPECT_TRUE(reached.insert(contents).second) << name << " reached " << contents << " again";
        // The dialogs hand names on in lower case.
        std::string lower = name;
        AnsiLower(&lower[0]);
        EXPECT_EQ(ReadThroughReopen(lower), contents) << lower;
    }
    // 8.3 names are their own names; of two that differ in case the one in capitals keeps it.
    EXPECT_EQ(ReadThroughReopen("A.CRD"), "A.CRD");
    EXPECT_EQ(ReadThroughReopen("b.crd"), "b.crd");
    EXPECT_EQ(ReadThroughReopen("Z\xE9.CRD"), "Z\xC3\xA9.CRD");  // Windows-1252 and code page 437 both hold it
    // The alias: letters of the name, two hex digits, a number, letters of the last extension.
    const std::string verbs = kernel::DosNameOf(Host("drive_c/WORK"), "Spanish Verbs.crd");
    ASSERT_EQ(verbs.size(), 12u);
    EXPECT_EQ(verbs.substr(0, 3), "SPA");
    EXPECT_EQ(verbs.substr(6), "~1.CRD");
    EXPECT_EQ(ReadThroughReopen(verbs), "Spanish Verbs.crd");
    const std::string tar = kernel::DosNameOf(Host("drive_c/WORK"), "x.tar.gz");
    EXPECT_EQ(tar.substr(0, 3) + tar.substr(6), "XTA~1.GZ");
    EXPECT_EQ(kernel::DosNameOf(Host("drive_c/WORK"), "日本語.crd").substr(3), "~1.CRD");
    // A long name given whole still reaches its file.
    EXPECT_EQ(ReadThroughReopen("capitals_of_europe.crd"), "capitals_of_europe.crd");
}

TEST_F(DosNamesTest, AnAliasStaysWhenOtherFilesCome) {
    WriteHost("drive_c/WORK/Spanish Verbs.crd", "verbs");
    const std::string before = kernel::DosNameOf(Host("drive_c/WORK"), "Spanish Verbs.crd");
    for (const char* other : {"Spanish Adjectives.crd", "Spanish Nouns.crd", "Spa.crd", "Spanish.crd"})
        WriteHost(std::string("drive_c/WORK/") + other, other);
    EXPECT_EQ(kernel::DosNameOf(Host("drive_c/WORK"), "Spanish Verbs.crd"), before);
    EXPECT_EQ(ReadThroughReopen(before), "verbs");
}

TEST_F(DosNamesTest, LongDirectoriesAreEnteredByTheirAliases) {
    MakeHostDir("drive_c/WORK/My Card Lists");
    WriteHost("drive_c/WORK/My Card Lists/French Words.crd", "french");
    std::vector<std::string> dirs;
    DOSFINDDATA data;
    for (int rc = FindDosFirst("*.*", FA_DIREC, &data); rc == 0; rc = FindDosNext(&data))
        if (data.name[0] != '.') dirs.push_back(data.name);
    FindDosClose(&data);
    ASSERT_EQ(dirs.size(), 1u);
    ASSERT_EQ(SetCurrentDir(dirs[0].c_str()), 0);
    const std::vector<std::string> files = Listed("*.crd");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(ReadThroughReopen(files[0]), "french");
    char dir[144];
    ASSERT_EQ(GetCurrentDir(0, dir, sizeof dir), 0);
    EXPECT_EQ(std::string(dir), "C:\\WORK\\" + dirs[0]);
}

}  // namespace
