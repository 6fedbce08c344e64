// The expanded name: the character that the compressed file records, in the case of the name.
#include "lz/lz_fixture.h"

namespace {

// An SZDD header recording `missing`, with no data (an empty file).
std::string EmptySzdd(char missing) {
    return std::string("SZDD\x88\xF0\x27\x33") + 'A' + missing + std::string(4, '\0');
}

}  // namespace

TEST_F(LzTest, ExpandedNameTakesTheRecordedCharacter) {
    struct Case {
        const char* file;
        char missing;
        const char* asked;
        const char* expanded;
    };
    const Case cases[] = {
        {"SAMPLE.EX_", 'E', "SAMPLE.EX_", "SAMPLE.EXE"},
        {"SAMPLE.EX_", 'e', "C:\\WORK\\SAMPLE.EX_", "C:\\WORK\\SAMPLE.EXE"},
        {"sample.ex_", 'E', "sample.ex_", "sample.exe"},
        {"README._", 'C', "readme._", "readme.c"},  // the last letter before it is lower case
        {"NOCHAR.TX_", '\0', "NOCHAR.TX_", "NOCHAR.TX_"},
        {"RENAMED.EXE", 'E', "RENAMED.EXE", "RENAMED.EXE"},  // no underscore to replace
    };
    for (const Case& c : cases) {
        WriteHost(std::string("drive_c/WORK/") + c.file, EmptySzdd(c.missing));
        char name[OFS_MAXPATHNAME];
        EXPECT_EQ(GetExpandedName(c.asked, name), 1) << c.asked;
        EXPECT_STREQ(name, c.expanded) << c.asked;
        std::remove(Host(std::string("drive_c/WORK/") + c.file).c_str());
    }
    char name[OFS_MAXPATHNAME];
    EXPECT_EQ(GetExpandedName("MISSING.EX_", name), LZERROR_BADINHANDLE);
    EXPECT_STREQ(name, "MISSING.EX_");
}

TEST_F(LzTest, OpenFindsTheCompressedNameOfAMissingFile) {
    WriteHost("drive_c/WORK/DRILLO.EX_", MsCompress("MZ program, long enough"));
    OFSTRUCT of;
    HFILE file = LZOpenFile("DRILLO.EXE", &of, OF_READ);
    ASSERT_GE(file, LZ_TABLE_BIAS);
    EXPECT_STREQ(of.szPathName, "C:\\WORK\\DRILLO.EX_");
    char bytes[32] = {};
    EXPECT_EQ(LZRead(file, bytes, sizeof bytes - 1), 23);
    EXPECT_STREQ(bytes, "MZ program, long enough");
    LZClose(file);
    EXPECT_EQ(LZOpenFile("NOTHERE.EXE", &of, OF_READ), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);
}
