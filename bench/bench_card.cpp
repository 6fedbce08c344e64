// Painting a card side in the flash card dialog, as a drill repaints it: with a 640 x 480 24-bit
// bitmap read from its file at every paint and a 20-character text, and with the text alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/settings.h"
#include "automation/harness.h"
#include "drillo.h"
#include "drilloc.h"
#include "drillod.h"
#include "drillog.h"
#include "user/user_internal.h"

namespace {

namespace fs = std::filesystem;

void Put(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += char((value >> (8 * i)) & 0xFF);
}

// A 24-bit bitmap file with a colour ramp.
void WriteBitmapFile(const fs::path& path, int width, int height) {
    const uint32_t stride = (uint32_t(width) * 3 + 3) / 4 * 4;
    std::string bmp = "BM";
    Put(bmp, 54 + stride * uint32_t(height), 4);
    Put(bmp, 0, 4);
    Put(bmp, 54, 4);
    for (uint32_t v : {40u, uint32_t(width), uint32_t(height)}) Put(bmp, v, 4);
    Put(bmp, 1, 2);
    Put(bmp, 24, 2);
    for (int i = 0; i < 6; ++i) Put(bmp, 0, 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bmp += char(x);
            bmp += char(y);
            bmp += char(x + y);
        }
        bmp.append(stride - uint32_t(width) * 3, '\0');
    }
    std::ofstream(path, std::ios::binary) << bmp;
}

// The platform on the headless driver in a fresh prefix, Drillo's resources, one card and its front
// in a shown flash card dialog.
class CardDialog {
public:
    explicit CardDialog(const char* bitmap) {
        dir_ = fs::temp_directory_path() / ("bench-card-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        WriteBitmapFile(dir_ / "big.bmp", 640, 480);
        if (chdir(dir_.c_str()) != 0) std::perror("chdir");
        setenv("WIN16_PREFIX", (dir_ / "prefix").c_str(), 1);
        ResetPlatformState();
        automation::headless::Reset();
        std::string error;
        if (!user::Startup(display::HeadlessDriver(), &error)) std::fprintf(stderr, "%s\n", error.c_str());
        RegisterResources(DrilloResources());
        card.Free();
        card.Add();
        card.LockUp();
        lstrcpy(card.Getfronttext(), "buenos dias, amigos!");
        lstrcpy(card.Getfrontbmp(), bitmap);
        card.Setfrontcolor(1);
        card.LockDown();
        card.Setpnt(0);
        global.Setsimple(0);
        global.Setfrontflag(2);
        global.Setbuttons(0);
        dlg_ = CreateDialogParam(GetInstance(), "FLASHCARDHDB", 0, FLASHCARD, 0);
        ShowWindow(dlg_, SW_SHOW);
        UpdateWindow(dlg_);
    }
    ~CardDialog() {
        DestroyWindow(dlg_);
        card.Free();
        user::Shutdown();
        ResetPlatformState();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // One paint of the front, the background erased first as for every paint message.
    void Paint() {
        InvalidateRect(dlg_, nullptr, TRUE);
        global.PaintCard(dlg_, 0);
    }
    HWND Get() const { return dlg_; }

private:
    fs::path dir_;
    HWND dlg_ = 0;
};

void PaintCardWithBitmap640x480(benchmark::State& state) {
    CardDialog dialog("big.bmp");
    for (auto _ : state) dialog.Paint();
}
BENCHMARK(PaintCardWithBitmap640x480)->Unit(benchmark::kMillisecond);

void PaintCardTextOnly(benchmark::State& state) {
    CardDialog dialog("");
    for (auto _ : state) dialog.Paint();
}
BENCHMARK(PaintCardTextOnly)->Unit(benchmark::kMicrosecond);

// The anchor: reading and converting the bitmap file alone, as each paint of the first does.
void OpenBitmap640x480(benchmark::State& state) {
    CardDialog dialog("");
    HDC hdc = GetDC(dialog.Get());
    for (auto _ : state) DeleteObject(global.OpenBitmap(hdc, "big.bmp"));
    ReleaseDC(dialog.Get(), hdc);
}
BENCHMARK(OpenBitmap640x480)->Unit(benchmark::kMillisecond);

}  // namespace
