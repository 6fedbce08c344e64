// Painting a card side in the flash card dialog, as a drill repaints it: with a 640 x 480 24-bit
// bitmap read from its file at every paint and a 20-character text (beside the host reading and
// converting the same file, alternating), and with the text alone.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdint>
#include <iterator>
#include <vector>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/alternate.h"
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

// The host's reading and converting of the same bitmap file, as each paint of a card with a picture
// does: the file read whole, its bottom-up 24-bit rows turned into 32-bit pixels (the paint then also
// stretches them into the card and draws its text).
void HostReadsTheBitmap(const char* path, std::vector<uint32_t>* pixels) {
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int width = 640, height = 480;
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    if (file.size() < 54 + stride * size_t(height)) return;
    pixels->assign(size_t(width) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(file.data()) + 54 + size_t(height - 1 - y) * stride;
        uint32_t* out = &(*pixels)[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x, row += 3) out[x] = uint32_t(row[2]) << 16 | uint32_t(row[1]) << 8 | row[0];
    }
    benchmark::DoNotOptimize(pixels->data());
}

// A card with its 640x480 picture painted, beside the host reading and converting the picture.
void PaintCardWithBitmap640x480(benchmark::State& state) {
    CardDialog dialog("big.bmp");
    std::vector<uint32_t> pixels;
    bench::Alternate(
        state, 5, [&] { dialog.Paint(); }, [&] { HostReadsTheBitmap("big.bmp", &pixels); });
}
BENCHMARK(PaintCardWithBitmap640x480)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// No anchor: the card's background and its text, the paint's own cost with no picture, for comparing
// with the paint above.
void PaintCardTextOnly(benchmark::State& state) {
    CardDialog dialog("");
    for (auto _ : state) dialog.Paint();
}
BENCHMARK(PaintCardTextOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
