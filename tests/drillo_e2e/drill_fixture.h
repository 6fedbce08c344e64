// Shared by the drill tests: Drillo started with a card list filled through its API, the Run command
// made available as a loaded list makes it, and the flash card dialogs found and answered as a user
// does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "automation/harness.h"
#include "drillo.h"
#include "drilloc.h"
#include "drillod.h"
#include "drillog.h"
#include "user/user_internal.h"

namespace drilltest {

namespace fs = std::filesystem;

struct CardText {
    const char* front;
    const char* back;
};

inline fs::path FreshFolder(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Bytes of a little-endian value.
inline void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// A 24-bit bitmap file of one colour.
inline void WriteBitmapFile(const fs::path& path, int width, int height, COLORREF color) {
    const uint32_t stride = (uint32_t(width) * 3 + 3) / 4 * 4;
    std::string bmp = "BM";
    Put(bmp, 54 + stride * uint32_t(height), 4);
    Put(bmp, 0, 4);
    Put(bmp, 54, 4);
    Put(bmp, 40, 4);
    Put(bmp, uint32_t(width), 4);
    Put(bmp, uint32_t(height), 4);
    Put(bmp, 1, 2);
    Put(bmp, 24, 2);
    for (int i = 0; i < 6; ++i) Put(bmp, 0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bmp += char(GetBValue(color));
            bmp += char(GetGValue(color));
            bmp += char(GetRValue(color));
        }
        bmp.append(stride - uint32_t(width) * 3, '\0');
    }
    std::ofstream(path, std::ios::binary) << bmp;
}

// A mono 8-bit PCM wave file of the given rate and length.
inline void WriteWaveFile(const fs::path& path, int rate, int samples) {
    std::string wav = "RIFF";
    Put(wav, uint32_t(36 + samples), 4);
    wav += "WAVEfmt ";
    Put(wav, 16, 4);
    Put(wav, 1, 2);
    Put(wav, 1, 2);
    Put(wav, uint32_t(rate), 4);
    Put(wav, uint32_t(rate), 4);
    Put(wav, 1, 2);
    Put(wav, 8, 2);
    wav += "data";
    Put(wav, uint32_t(samples), 4);
    for (int i = 0; i < samples; ++i) wav += char(i % 32 < 16 ? 0x40 : 0xC0);
    std::ofstream(path, std::ios::binary) << wav;
}

// Appends a card with the given texts and the default colours of a new list.
inline void AddCard(const char* front, const char* back) {
    ASSERT_TRUE(card.Add());
    card.LockUp();
    CARD_CLASS::CARD_STRUCT* c = card.Getcard();
    ASSERT_NE(c, nullptr);
    c->frontcolor = global.Getdfrontcolor();
    c->backcolor = global.Getdbackcolor();
    lstrcpyn(c->fronttext, front, sizeof c->fronttext);
    lstrcpyn(c->backtext, back, sizeof c->backtext);
    card.LockDown();
}

// Changes card i in place.
template <typename Edit>
void EditCard(int i, Edit edit) {
    card.LockUp();
    CARD_CLASS::CARD_STRUCT* c = reinterpret_cast<CARD_CLASS::CARD_STRUCT*>(card.Getp_struct(int16_t(i)));
    ASSERT_NE(c, nullptr);
    edit(*c);
    card.LockDown();
}

inline std::string BackText(int i) {
    card.LockUp();
    std::string text = card.Getbacktext(int16_t(i));
    card.LockDown();
    return text;
}

class Drillo {
public:
    explicit Drillo(int wave_devices = 0, const std::string& folder = "drillo-drill") {
        dir_ = FreshFolder(folder);
        automation::Options options;
        options.workdir = dir_.string();
        options.wave_devices = wave_devices;
        card.Free();  // a list left by an earlier run in this process would be asked about at start
        s = std::make_unique<automation::Session>(WinMain, DrilloResources(), options);
        s->Press(VK_ESCAPE);  // the About box of the start
        for (HWND hwnd : user::TopLevelWindows())
            if (GetMenu(hwnd) && IsWindowVisible(hwnd)) main = hwnd;
    }

    ~Drillo() {
        s.reset();
        card.Free();
    }

    // A list of cards as after opening a file: the cards and Run enabled.
    void Load(const std::vector<CardText>& cards) {
        card.Free();
        for (const CardText& c : cards) AddCard(c.front, c.back);
        EnableMenuItem(GetMenu(main), IDM_RUN, MF_ENABLED);
    }

    // The flash card on the screen, 0 when none.
    HWND Flashcard() const {
        HWND active = s->ActiveWindow();
        return active && active != main && GetDlgItem(active, IDD_ANSWER) ? active : 0;
    }
    HWND Results() const { return s->TryWindow("Results"); }
    bool Shown(HWND dlg, int id) const { return s->Visible(s->Control(dlg, id)); }
    std::string ButtonText(HWND dlg, int slot) const { return s->Text(s->Control(dlg, IDD_ANSWER + slot)); }
    // The slot whose button shows the text, -1 when none does.
    int SlotOf(HWND dlg, const std::string& text) const {
        for (int slot = 0; slot < 4; ++slot)
            if (Shown(dlg, IDD_ANSWER + slot) && ButtonText(dlg, slot) == text) return slot;
        return -1;
    }

    // Clicks the card face, away from the buttons.
    void ClickCard(HWND dlg) { s->Click(dlg, 10, 10); }

    const fs::path& Dir() const { return dir_; }

    std::unique_ptr<automation::Session> s;
    HWND main = 0;

private:
    fs::path dir_;
};

}  // namespace drilltest
