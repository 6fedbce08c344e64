// A card's bitmap and wave named without a path: found beside the card list last opened or saved,
// however it was opened (here by a path typed in File Open, which leaves the current directory where it
// was), and found in the current directory first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "drill_fixture.h"
#include "drillof.h"

namespace {

namespace fs = std::filesystem;
using drilltest::Drillo;

// A card list of one card whose front names RED.BMP and RED.WAV and has no text, so the bitmap fills
// the card; complex mode, BMPs and WAVs on for the front, no answer buttons.
void WriteCardList(const fs::path& path) {
    std::string file;
    auto word = [&](int value) { drilltest::Put(file, uint32_t(value), 2); };
    for (int value : {0x0A1D, 100, 1, 0, 0, 1, 2 | 4, 4, 0, 1, 0, 1}) word(value);
    std::string record(98, '\0');
    record[0] = 1;  // front colour
    record.replace(23, 7, "RED.BMP");
    record.replace(36, 7, "RED.WAV");
    record[49] = 4;  // back colour
    record.replace(51, 4, "back");
    std::ofstream(path, std::ios::binary) << file << record;
}

// Opens a card list by typing its path in File Open.
void OpenByPath(Drillo& d, const char* typed) {
    const bool ask = card.Getlen() != 0;
    d.s->ChooseMenu(d.main, {"File", "Open..."});
    if (ask) d.s->Type("n");  // Save current card list? No
    HWND open = d.s->Window("File Open");
    SetDlgItemText(open, 50, "");
    d.s->Click(d.s->Control(open, 50));
    d.s->Type(typed);
    d.s->Press(VK_RETURN);
    EXPECT_FALSE(IsWindow(open));
}

// Drills the list's one card: the colour in the middle of its front and the rate of the wave it played
// (0 for none). Escape ends the drill.
std::pair<uint32_t, int> DrillFront(Drillo& d) {
    const size_t played = d.s->Played().size();
    const int beeps = d.s->Beeps();
    d.s->Ctrl('R');
    HWND front = d.Flashcard();
    if (!front) {
        ADD_FAILURE() << "no flash card";
        return {0, 0};
    }
    RECT client;
    GetClientRect(front, &client);
    const uint32_t middle = d.s->ClientPixel(front, client.right / 2, client.bottom / 2);
    const int rate = d.s->Played().size() > played ? d.s->Played().back().rate : 0;
    EXPECT_EQ(d.s->Beeps(), beeps) << "no default sound";
    d.s->Press(VK_ESCAPE);
    return {middle, rate};
}

TEST(BesideTheCardList, BitmapAndWaveOfAListOpenedByItsPath) {
    Drillo d(1, "drillo-beside");
    fs::create_directories(d.Dir() / "lists");
    WriteCardList(d.Dir() / "lists" / "COLOURS.CRD");
    drilltest::WriteBitmapFile(d.Dir() / "lists" / "RED.BMP", 4, 4, RGB(255, 0, 0));
    drilltest::WriteWaveFile(d.Dir() / "lists" / "RED.WAV", 8000, 400);
    char before[144];
    GetCurrentDir(0, before, sizeof before);

    OpenByPath(d, "lists\\colours.crd");
    char after[144];
    GetCurrentDir(0, after, sizeof after);
    EXPECT_EQ(std::string(after), before) << "a typed path leaves the current directory";
    const auto [beside, beside_rate] = DrillFront(d);
    EXPECT_EQ(beside, 0xFF0000u) << "the bitmap beside the list";
    EXPECT_EQ(beside_rate, 8000) << "the wave beside the list";

    // Files of those names in the current directory come first.
    drilltest::WriteBitmapFile(d.Dir() / "RED.BMP", 4, 4, RGB(0, 0, 255));
    drilltest::WriteWaveFile(d.Dir() / "RED.WAV", 11025, 400);
    const auto [here, here_rate] = DrillFront(d);
    EXPECT_EQ(here, 0x0000FFu) << "the bitmap of the current directory";
    EXPECT_EQ(here_rate, 11025) << "the wave of the current directory";

    // Saved in another folder, the list finds its files beside its new place.
    fs::remove(d.Dir() / "RED.BMP");
    fs::remove(d.Dir() / "RED.WAV");
    fs::create_directories(d.Dir() / "saved");
    drilltest::WriteBitmapFile(d.Dir() / "saved" / "RED.BMP", 4, 4, RGB(0, 255, 0));
    drilltest::WriteWaveFile(d.Dir() / "saved" / "RED.WAV", 22050, 400);
    d.s->ChooseMenu(d.main, {"File", "Save as..."});
    HWND saveas = d.s->Window("File Save as");
    d.s->Type("saved\\copy");
    d.s->Press(VK_RETURN);
    EXPECT_FALSE(IsWindow(saveas));
    EXPECT_TRUE(fs::exists(d.Dir() / "saved" / "COPY.CRD"));
    const auto [saved, saved_rate] = DrillFront(d);
    EXPECT_EQ(saved, 0x00FF00u) << "the bitmap beside the list saved";
    EXPECT_EQ(saved_rate, 22050) << "the wave beside the list saved";
}

}  // namespace
