// The sample card lists in samples/ are what make_samples writes, and each opens with its cards; the
// bitmaps and waves the colours list names lie beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "drilloc.h"
#include "drillof.h"
#include "drillog.h"
#include "samples.h"
#include "prefix_test.h"

namespace {

namespace fs = std::filesystem;

// PrefixTest supplies work_, the host folder that the program's file calls see as C:\WORK. The
// test writes through the host path and opens the same files through the other one.
class SamplesTest : public PrefixTest {};

TEST_F(SamplesTest, TheShippedSamplesAreTheToolsOutputAndOpen) {
    const fs::path made = fs::path(work_) / "SAMPLES";
    ASSERT_TRUE(MakeSamples(made.string()));
    const fs::path shipped = fs::path(TEST_SOURCE_DIR) / ".." / "samples";
    int compared = 0;
    // The walk goes over the files just made, so other files kept in samples/ are not compared.
    // After a deliberate change to the tool's output the samples must be written again.
    for (const auto& entry : fs::directory_iterator(made)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(ReadHostFile(entry.path().string()), ReadHostFile((shipped / name).string()))
            << name << " differs from the tool's output: run make_samples samples";
        compared++;
    }
    // The exact count catches a file the tool no longer writes, which the loop above could not
    // notice. It has to be changed along with the set of samples.
    EXPECT_EQ(compared, 19);

    struct List {
        const char* name;
        WORD cards;
    };
    for (const List& list : {List{"CAPITALS.CRD", 20}, List{"SPANISH.CRD", 20}, List{"COLOURS.CRD", 8}}) {
        FILE_CLASS file;
        // OF_PARSE fills in the OFSTRUCT with the full path and opens nothing. ReadCardFile then
        // gets the file's name from file.of, so this call has to come first.
        ASSERT_EQ(OpenFile((std::string("C:\\WORK\\SAMPLES\\") + list.name).c_str(), &file.of, OF_PARSE), 0);
        ASSERT_EQ(ReadCardFile(&file), CARDFILE_DONE) << list.name;
        EXPECT_EQ(card.Getlen(), list.cards) << list.name;
        // The card texts and names are read through pointers into the list, so every read stays
        // between LockUp and LockDown.
        card.LockUp();
        bool names_bitmaps = false, names_waves = false;
        for (int16_t i = 0; i < int16_t(card.Getlen()); i++) {
            EXPECT_NE(card.Getfronttext(i)[0], 0) << list.name << " card " << i;
            EXPECT_NE(card.Getbacktext(i)[0], 0) << list.name << " card " << i;
            // An empty name means the card has no bitmap or sound. The names checked are those of
            // the front side.
            for (LPCSTR named : {card.Getfrontbmp(i), card.Getfrontwav(i)}) {
                if (*named) {
                    EXPECT_TRUE(fs::exists(made / named)) << named;
                }
            }
            // One card with a name is enough to set the flag for the whole list, because the
            // switches tested below belong to the list and not to a card.
            names_bitmaps = names_bitmaps || *card.Getfrontbmp(i);
            names_waves = names_waves || *card.Getfrontwav(i);
        }
        card.LockDown();
        // The bitmaps and waves a list names are shown and played: only complex cards have them.
        if (names_bitmaps || names_waves) {
            // global holds the settings of the list read last, so these values have to be tested
            // before the next round reads another file.
            EXPECT_EQ(global.Getsimple(), 0) << list.name;
        }
        if (names_bitmaps) {
            EXPECT_EQ(global.GetfrontBMP(), 1) << list.name;
        }
        if (names_waves) {
            EXPECT_EQ(global.GetfrontWAV(), 1) << list.name;
        }
        // The list is released before the next one is read into the same card object.
        card.Free();
    }
}

}  // namespace
