#include <string>
#include <vector>

#include "prefix_test.h"

class FindFilesTest : public PrefixTest {
protected:
    void SetUp() override {
        PrefixTest::SetUp();
        for (const char* name : {"a.crd", "B.CRD", "notes.txt", "README", "ab.txt", "long-file-name.text",
                                 "two.dots.txt", "with space.txt"}) {
            WriteHost(std::string("drive_c/WORK/") + name, "1234");
        }
        MakeHostDir("drive_c/WORK/Sub");
        MakeHostDir("drive_c/WORK/longdirectoryname");
    }

    // The names found, each with a '/' after it when it is a directory; or the error.
    std::string List(const char* pattern, UINT attrib = FA_DIREC) {
        DOSFINDDATA data;
        int error = FindDosFirst(pattern, attrib, &data);
        if (error) return "error " + std::to_string(error);
        std::string names;
        do {
            names += std::string(data.name) + ((data.attrib & FA_DIREC) ? "/" : "") + " ";
        } while (FindDosNext(&data) == 0);
        FindDosClose(&data);
        return names;
    }
};

TEST_F(FindFilesTest, DosWildcards) {
    struct Case {
        const char* pattern;
        UINT attrib;
        std::string found;
    };
    const Case cases[] = {
        // Names that are not 8.3 come as their aliases (tests/kernel/dos_names_test.cpp).
        {"*.*", FA_DIREC,
         "./ ../ A.CRD AB.TXT B.CRD LON701~1/ LONEC5~1.TEX NOTES.TXT README SUB/ TWO35D~1.TXT WITCB6~1.TXT "},
        {"*.*", FA_NORMAL, "A.CRD AB.TXT B.CRD LONEC5~1.TEX NOTES.TXT README TWO35D~1.TXT WITCB6~1.TXT "},
        {"*.crd", FA_DIREC, "A.CRD B.CRD "},
        {"*", FA_NORMAL, "README "},  // no extension asked for: only names without one
        {"?.*", FA_NORMAL, "A.CRD B.CRD "},
        {"A?.TXT", FA_NORMAL, "AB.TXT "},
        {"A?.*", FA_NORMAL, "A.CRD AB.TXT "},  // '?' also matches a missing character
        {"N*S.TXT", FA_NORMAL, "NOTES.TXT "},  // what follows '*' in its field does not count
        {"notes.txt", FA_NORMAL, "NOTES.TXT "},
        {"SUB", FA_DIREC, "SUB/ "},
        {"SUB", FA_NORMAL, "error 18"},
        {"*.xyz", FA_DIREC, "error 18"},
        {"C:\\WORK\\SUB\\*.*", FA_DIREC, "./ ../ "},
        {"C:\\*.*", FA_DIREC, "WINDOWS/ WORK/ "},  // the root has no dot entries
        {"C:\\NOSUCH\\*.*", FA_DIREC, "error 3"},
        {"Q:\\*.*", FA_DIREC, "error 3"},
    };
    for (const Case& c : cases) EXPECT_EQ(List(c.pattern, c.attrib), c.found) << c.pattern;
}

TEST_F(FindFilesTest, ReportsSizesAndReadOnlyFiles) {
    chmod(Host("drive_c/WORK/notes.txt").c_str(), 0444);
    DOSFINDDATA data;
    ASSERT_EQ(FindDosFirst("NOTES.TXT", FA_NORMAL, &data), 0);
    EXPECT_EQ(data.size, 4u);
    EXPECT_EQ(data.attrib, FA_RDONLY);
    EXPECT_EQ(FindDosNext(&data), DOSERR_NO_MORE_FILES);
    EXPECT_EQ(FindDosNext(&data), DOSERR_NO_MORE_FILES);
    FindDosClose(&data);
    EXPECT_EQ(FindDosNext(&data), DOSERR_NO_MORE_FILES);
    FindDosClose(&data);
}
