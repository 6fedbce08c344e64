// The sample card lists, made through Drillo's card list and its writer, and the small bitmaps and
// waves of the colours list.
#include "samples.h"

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "drilloc.h"
#include "drillof.h"
#include "drillog.h"
#include "win16/scoped_prefix.h"

namespace {

// Builds three card lists one after another in the program's shared global and card objects and
// saves each with WriteCardFile, which is handed only the file and so depends on what those
// objects hold. MakeSamples prepares the folder and the platform prefix, then MakeAll does the
// work. Each list takes the same steps in order: NewSettings, its own overrides, AddCard for its
// entries, then Write, which empties card for the next list. The colours list also puts a bitmap
// and a wave beside it for each card, built in memory as byte strings.
struct Pair {
    const char* front;
    const char* back;
};

const Pair kCapitals[] = {
    {"France", "Paris"},     {"Germany", "Berlin"},        {"Italy", "Rome"},         {"Spain", "Madrid"},
    {"Portugal", "Lisbon"},  {"Netherlands", "Amsterdam"}, {"Belgium", "Brussels"},   {"Austria", "Vienna"},
    {"Switzerland", "Bern"}, {"Poland", "Warsaw"},         {"Czechia", "Prague"},     {"Hungary", "Budapest"},
    {"Sweden", "Stockholm"}, {"Norway", "Oslo"},           {"Denmark", "Copenhagen"}, {"Finland", "Helsinki"},
    {"Ireland", "Dublin"},   {"Greece", "Athens"},         {"Romania", "Bucharest"},  {"Iceland", "Reykjav\xEDk"},
};

// Texts are single-byte, so an accented letter takes one of the 20 characters AddCard keeps.
// "ma\xF1" "ana" is split because a hex escape runs on through every hex digit, and the a that
// follows would be read as part of it.
const Pair kSpanish[] = {
    {"el perro", "the dog"},
    {"el gato", "the cat"},
    {"la casa", "the house"},
    {"el \xE1rbol", "the tree"},
    {"la ma\xF1"
     "ana",
     "the morning"},
    {"el agua", "the water"},
    {"el libro", "the book"},
    {"la ciudad", "the city"},
    {"el coraz\xF3n", "the heart"},
    {"la llave", "the key"},
    {"comer", "to eat"},
    {"beber", "to drink"},
    {"dormir", "to sleep"},
    {"hablar", "to speak"},
    {"peque\xF1o", "small"},
    {"grande", "big"},
    {"ma\xF1"
     "ana",
     "tomorrow"},
    {"ayer", "yesterday"},
    {"\xBFqu\xE9 tal?", "how are you?"},
    {"gracias", "thank you"},
};

struct Colour {
    const char* name;  // the back text; the files are NAME.BMP and NAME.WAV in capitals
    BYTE index;        // into cardcolors
    double hertz;      // the wave's tone
};

const Colour kColours[] = {
    {"red", 12, 523.25},  {"green", 10, 587.33},  {"blue", 9, 659.25}, {"yellow", 14, 698.46},
    {"cyan", 11, 783.99}, {"magenta", 13, 880.0}, {"gray", 8, 987.77}, {"black", 0, 1046.5},
};

// Changes ASCII letters only, whatever the locale: "red" gives "RED", and other bytes pass
// through.
std::string Upper(std::string text) {
    for (char& c : text) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
}

// The New command's settings.
void NewSettings() {
    // Each list starts from these values because global outlives a list: without the reset, the
    // colours list would inherit the Setbuttons(3) of the Spanish one.
    global.Setall(1);
    global.Setsimple(1);
    global.Setdfrontcolor(1);
    global.Setfrontflag(0);
    global.Setdbackcolor(4);
    global.Setbackflag(0);
    global.Setvertical(1);
    global.Setbuttons(0);
    global.Setcards(10);
}

// Texts are cut to 20 characters, since the 21 counts the closing null. The new card stays current
// after the return, and MakeAll relies on this when it locks card again to set more fields.
bool AddCard(const char* front, const char* back, BYTE frontcolor, BYTE backcolor) {
    if (!card.Add()) return false;
    card.LockUp();
    lstrcpyn(card.Getfronttext(), front, 21);
    lstrcpyn(card.Getbacktext(), back, 21);
    card.Setfrontcolor(frontcolor);
    card.Setbackcolor(backcolor);
    card.LockDown();
    return true;
}

bool Write(const std::string& dosfolder, const char* name) {
    FILE_CLASS file;
    const std::string path = dosfolder + "\\" + name;
    // OF_PARSE only fills file.of with the parsed path and opens nothing; WriteCardFile works from
    // that record.
    if (OpenFile(path.c_str(), &file.of, OF_PARSE) == HFILE_ERROR || WriteCardFile(&file) != CARDFILE_DONE) {
        std::fprintf(stderr, "make_samples: cannot write %s\n", path.c_str());
        return false;
    }
    card.Free();
    return true;
}

// Low byte first: 3126 (0xC36) in 4 bytes becomes 36 0C 00 00. At most 4 bytes, as a wider shift
// of a 32-bit value is undefined.
void PutLE(std::string* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) out->push_back(char((value >> (8 * i)) & 0xFF));
}

// A 32 x 32 true-colour bitmap file: the colour inside a one-pixel black frame.
std::string Bitmap(COLORREF colour) {
    const int side = 32;
    std::string bmp = "BM";
    // A row takes 32 * 3 = 96 bytes, already the multiple of 4 the format demands; a side that is
    // not a multiple of 4 would need padding after each row.
    const uint32_t pixels = side * side * 3;
    PutLE(&bmp, 14 + 40 + pixels, 4);
    PutLE(&bmp, 0, 4);
    PutLE(&bmp, 14 + 40, 4);
    PutLE(&bmp, 40, 4);
    PutLE(&bmp, side, 4);
    PutLE(&bmp, side, 4);
    PutLE(&bmp, 1, 2);
    PutLE(&bmp, 24, 2);
    for (int i = 0; i < 6; i++) PutLE(&bmp, 0, 4);
    // Bitmap rows run from the bottom up, which makes no difference here because the picture is
    // symmetrical.
    for (int y = 0; y < side; y++) {
        for (int x = 0; x < side; x++) {
            const bool frame = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            const COLORREF c = frame ? RGB(0, 0, 0) : colour;
            // The file wants blue, green, red, while a COLORREF keeps red in its lowest byte.
            bmp.push_back(char(GetBValue(c)));
            bmp.push_back(char(GetGValue(c)));
            bmp.push_back(char(GetRValue(c)));
        }
    }
    return bmp;
}

// A quarter-second tone, 8-bit mono PCM at 11,025 samples a second, fading out.
std::string Wave(double hertz) {
    // The division drops the fraction, giving 2756 samples. That is even, so the data chunk needs
    // no pad byte.
    const uint32_t rate = 11025, count = rate / 4;
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 + 2756 = 2792 for a file of 2800.
    PutLE(&wav, 36 + count, 4);
    wav += "WAVEfmt ";
    PutLE(&wav, 16, 4);
    PutLE(&wav, 1, 2);
    PutLE(&wav, 1, 2);
    PutLE(&wav, rate, 4);
    PutLE(&wav, rate, 4);
    PutLE(&wav, 1, 2);
    PutLE(&wav, 8, 2);
    wav += "data";
    PutLE(&wav, count, 4);
    for (uint32_t i = 0; i < count; i++) {
        const double fade = 1.0 - double(i) / count;
        const double v = 0.6 * fade * std::sin(2 * 3.14159265358979 * hertz * i / rate);
        // 8-bit samples are unsigned with silence at 128. The factor 0.6 keeps values within about
        // 52 to 204, so the cast cannot wrap.
        wav.push_back(char(uint8_t(std::lround(128 + 127 * v))));
    }
    return wav;
}

bool PutHostFile(const std::filesystem::path& path, const std::string& bytes) {
    const int failure = ReplaceHostFileWith(path.c_str(), bytes.data(), bytes.size());
    if (failure == 0) return true;
    std::fprintf(stderr, "make_samples: cannot write %s: %s\n", path.c_str(), std::strerror(failure));
    return false;
}

bool MakeAll(const std::filesystem::path& host) {
    char dos[144];
    // Both forms of the folder are needed: the card lists are written through the DOS path, the
    // bitmaps and waves through the host path.
    if (!HostPathToDos(host.c_str(), dos, sizeof dos)) {
        std::fprintf(stderr, "make_samples: %s has no DOS path\n", host.c_str());
        return false;
    }
    card.Free();

    NewSettings();
    global.Setsimple(0);
    global.Setbuttons(4);
    global.Setvertical(0);
    for (const Pair& p : kCapitals) AddCard(p.front, p.back, 1, 4);
    if (!Write(dos, "CAPITALS.CRD")) return false;

    NewSettings();
    global.Setsimple(0);
    global.Setbuttons(3);
    global.Setfrontflag(1);  // italic fronts
    for (const Pair& p : kSpanish) {
        if (!AddCard(p.front, p.back, 1, 2)) return false;
        card.LockUp();
        // AddCard leaves the card's own flag alone, so it is set here besides the one in global.
        card.Setfrontflag(1);
        card.LockDown();
    }
    if (!Write(dos, "SPANISH.CRD")) return false;

    NewSettings();
    global.Setsimple(0);         // only complex cards show bitmaps and play waves
    global.Setfrontflag(2 | 4);  // the front shows its bitmap and plays its wave
    global.Setcards(8);
    for (const Colour& c : kColours) {
        const std::string name = Upper(c.name);
        if (!AddCard("What colour?", c.name, 0, c.index)) return false;
        card.LockUp();
        // 13 bytes hold an 8.3 name and its null; the longest here, MAGENTA.BMP, has 11
        // characters.
        lstrcpyn(card.Getfrontbmp(), (name + ".BMP").c_str(), 13);
        lstrcpyn(card.Getfrontwav(), (name + ".WAV").c_str(), 13);
        card.LockDown();
        // Both files come before the list that names them, so a failure here leaves COLOURS.CRD
        // unwritten.
        if (!PutHostFile(host / (name + ".BMP"), Bitmap(cardcolors[c.index])) ||
            !PutHostFile(host / (name + ".WAV"), Wave(c.hertz)))
            return false;
    }
    return Write(dos, "COLOURS.CRD");
}

}  // namespace

bool MakeSamples(const std::string& folder) {
    std::error_code ec;
    const std::filesystem::path host = std::filesystem::absolute(folder, ec);
    std::filesystem::create_directories(host, ec);
    if (!std::filesystem::is_directory(host)) {
        std::fprintf(stderr, "make_samples: cannot make the folder %s\n", folder.c_str());
        return false;
    }
    // The platform's files (drive C:) go to a prefix of their own, never the user's.
    std::optional<ScopedPrefix> prefix;
    const char* given = getenv("WIN16_PREFIX");
    // An empty WIN16_PREFIX counts as not set. The optional sits outside this block so that the
    // prefix lasts through MakeAll and the final Free.
    if (!given || !*given) {
        prefix.emplace("make-samples");
        if (!prefix->Made()) return false;
    }
    const bool made = MakeAll(host);
    // Also drops the cards left over when MakeAll stopped partway.
    card.Free();
    return made;
}
