// Profile entries and programs, and the Program Manager commands that come before them.
#include <chrono>
#include <thread>

#include "install_fixture.h"

namespace {

// A script of format 1.2 that copies nothing and whose group line is the stop marker (an empty command
// is sent, and the profile count is the next line), then the given profile and program sections.
std::string Script12(const std::string& rest) {
    return "@@VER@@=1.2\r\nTitle\r\nRED\r\nA:\\\r\nC:\\SAMPLE\r\n@@NONE@@\r\n@@STOP@@\r\n" + rest;
}

TEST_F(BrevixRun, ProfileLinesAsTheyAreWritten) {
    Script(
        Script12("6\r\n"
                 "Sample,Path,@@DIR@@,SAMPLE.INI\r\n"
                 "Sample,Win,C:\\SAMPLE\r\n"
                 "Sample,List,\"a, b, c\" , LIST.INI\r\n"
                 "Sample,Plain,  \"quoted\",LIST.INI\r\n"
                 ",,Sample , Spaced ,  value with blanks \t,LIST.INI\r\n"
                 "Sample,Open,\"runs to the end, with commas\r\n"
                 "@@NONE@@\r\n"));
    automation::Session& s = Start();
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Installation successful");
    EXPECT_EQ(Profile("Sample", "Path", "SAMPLE.INI"), "C:\\SAMPLE");
    EXPECT_EQ(Profile("Sample", "Win", nullptr), "C:\\SAMPLE");
    EXPECT_EQ(Profile("Sample", "List", "LIST.INI"), "a, b, c");
    EXPECT_EQ(Profile("Sample", "Plain", "LIST.INI"), "quoted");
    EXPECT_EQ(Profile("Sample", "Spaced", "LIST.INI"), "value with blanks");
    EXPECT_EQ(Profile("Sample", "Open", nullptr), "runs to the end, with commas");
    s.Press(VK_RETURN);
}

struct StepCase {
    const char* name;
    std::string rest;
    std::string warning;  // "" when none
    std::string closing;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class ProfileStep : public BrevixRun, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ProfileStep, ReportsAsItShould) {
    Script(GetParam().rest);
    automation::Session& s = Start();
    AcceptDirectories();
    std::string box = WaitForBox();
    if (!GetParam().warning.empty()) {
        EXPECT_EQ(box, GetParam().warning);
        box = Answer(VK_RETURN);
    }
    EXPECT_EQ(box, GetParam().closing);
    s.Press(VK_RETURN);
    EXPECT_FALSE(s.Running());
    // Nothing after the failure was written.
    EXPECT_EQ(Profile("After", "Key", nullptr), "(none)");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileStep,
    ::testing::Values(
        StepCase{"TwoFieldsAreIncomplete", Script12("2\r\nSample,,Path\r\nAfter,Key,value\r\n@@NONE@@\r\n"),
                 "Warning: Error writing profile string", "Installation completed (with errors)"},
        StepCase{"ProfileCountStopEndsWithoutAReport", Script12("@@STOP@@\r\nAfter,Key,value\r\n"), "",
                 "Installation successful"},
        StepCase{"ScriptEndsInsideTheSection", Script12("2\r\nSample,K,V\r\n"), "Warning: Error",
                 "Installation completed (with errors)"},
        StepCase{"AMissingProgramIsCode6", Script12("@@NONE@@\r\n2\r\nNOSUCH.EXE\r\nAfter.exe\r\n"),
                 "Warning: Error executing program(s)", "Installation completed (with errors)"},
        // Format 1.1 ends after the group step: the profile lines are never read.
        StepCase{"Version11HasNoProfileStep",
                 "@@VER@@=1.1\r\nTitle\r\nRED\r\nA:\r\nC:\\SAMPLE\r\n@@NONE@@\r\n@@STOP@@\r\n1\r\nAfter,Key,v\r\n", "",
                 "Installation successful"},
        // The group line's stop marker sends an empty command; the profile count is the next line.
        StepCase{"GroupStopThenProfiles", Script12("@@STOP@@\r\n@@NONE@@\r\n"), "", "Installation successful"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrevixRun, Version111WritesItsProfileLines) {
    Script(
        "@@VER@@=1.11\r\nTitle\r\nRED\r\nA:\r\nC:\\SAMPLE\r\n@@NONE@@\r\n@@STOP@@\r\n1\r\nNew,Key,v\r\n@@NONE@@\r\n");
    automation::Session& s = Start();
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Installation successful");
    EXPECT_EQ(Profile("New", "Key", nullptr), "v");
    s.Press(VK_RETURN);
}

TEST_F(BrevixRun, ProgramsStartWithTheirArguments) {
    const fs::path marker = root_ / "started";
    Put("RUNME.EXE", "#!/bin/sh\necho \"$@\" >> '" + marker.string() + "'\n");
    fs::permissions(disk_ / "RUNME.EXE", fs::perms::owner_all);
    // Installed first: a confined run starts programs from the prefix only.
    Script(
        "@@VER@@=1.2\r\nTitle\r\nRED\r\nA:\\\r\nC:\\SAMPLE\r\n1\r\nRUNME.EXE\r\n@@STOP@@\r\n@@NONE@@\r\n3\r\n"
        "@@DIR@@\\RUNME.EXE one,@@MIN@@\r\n@@DIR@@\\RUNME.EXE two, @@MAX@@\r\n,,@@DIR@@\\RUNME.EXE three\r\n");
    automation::Session& s = Start();
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Installation successful");
    s.Press(VK_RETURN);
    for (int i = 0; i < 100; i++) {
        if (ReadBytes(marker).size() >= 14) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const std::string started = ReadBytes(marker);
    for (const char* word : {"one\n", "two\n", "three\n"}) EXPECT_NE(started.find(word), std::string::npos) << started;
}

// A group line "@@NONE@@" sends only AddItem, which goes to the group Program Manager has active.
TEST_F(BrevixRun, ItemsWithoutAGroupGoToTheActiveOne) {
    Put("P.EXE", "#!/bin/sh\n");
    Script("Title\r\nRED\r\nA:\r\nC:\\SAMPLE\r\n1\r\nP.EXE\r\n@@NONE@@\r\n1\r\n@@DIR@@\\P.EXE, Pe\r\n");
    automation::Session& s = Start();
    std::ofstream(DriveC("WINDOWS/PROGMAN.INI")) << "[Groups]\r\nGroup1=C:\\WINDOWS\\FIRST.GRP\r\n";
    std::ofstream(DriveC("WINDOWS/FIRST.GRP")) << "[Group]\r\nName=First\r\nShowCommand=1\r\n";
    AcceptDirectories();
    EXPECT_EQ(WaitForBox(), "Installation successful");
    s.Press(VK_RETURN);
    const std::string group = ReadBytes(DriveC("WINDOWS/FIRST.GRP"));
    EXPECT_NE(group.find("Command=C:\\SAMPLE\\P.EXE"), std::string::npos) << group;
    EXPECT_NE(group.find("Title=Pe"), std::string::npos) << group;
}

}  // namespace
