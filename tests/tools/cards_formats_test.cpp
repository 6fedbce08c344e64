// The cards tool and other flash-card programs' files: Anki packages of both forms with their
// pictures and sounds (checked by decoding what was written), Anki's text export with its header
// lines, the separator's choice, Mnemosyne files, and exports that import back to the same bytes.
// Fixtures are made here: pictures by ImageMagick, sounds by Python, lame and oggenc, packages by
// anki_fixture.py (Python's sqlite3 and zipfile, the zstd program).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cards_fixture.h"
#include "cards_commands.h"
#include "prefix_test.h"
#include "imagemagick.h"

namespace {

namespace fs = std::filesystem;

uint32_t Le(const std::string& s, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; i--) v = (v << 8) | uint8_t(s[at + size_t(i)]);
    return v;
}

struct Bmp {
    int width = 0, height = 0, bits = 0;
    uint8_t red = 0, green = 0, blue = 0;  // the pixel at the top left
    std::vector<uint32_t> left;            // the left column, top to bottom, as 0xRRGGBB
};

Bmp ReadBmp(const std::string& b) {
    Bmp bmp;
    if (b.size() < 54 || b.compare(0, 2, "BM") != 0) return bmp;
    bmp.width = int(Le(b, 18, 4));
    bmp.height = int(Le(b, 22, 4));
    bmp.bits = int(Le(b, 28, 2));
    const size_t row = (size_t(bmp.width) * 3 + 3) & ~size_t(3);
    const size_t top = Le(b, 10, 4) + row * size_t(bmp.height - 1);  // bottom-up: the last row is the top
    if (bmp.bits != 24 || top + 3 > b.size() || b.size() != 54 + row * size_t(bmp.height)) return Bmp{};
    bmp.blue = uint8_t(b[top]);
    bmp.green = uint8_t(b[top + 1]);
    bmp.red = uint8_t(b[top + 2]);
    for (int y = bmp.height - 1; y >= 0; y--) {
        const size_t p = Le(b, 10, 4) + row * size_t(y);
        bmp.left.push_back(uint32_t(uint8_t(b[p + 2])) << 16 | uint32_t(uint8_t(b[p + 1])) << 8 | uint8_t(b[p]));
    }
    return bmp;
}

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    size_t frames = 0;
    int peak = 0;
};

Wav ReadWav(const std::string& w) {
    Wav wav;
    if (w.size() < 44 || w.compare(0, 4, "RIFF") != 0 || w.compare(36, 4, "data") != 0) return wav;
    wav.format = int(Le(w, 20, 2));
    wav.channels = int(Le(w, 22, 2));
    wav.rate = int(Le(w, 24, 4));
    wav.bits = int(Le(w, 34, 2));
    const size_t data = Le(w, 40, 4);
    if (wav.bits != 16 || 44 + data != w.size()) return Wav{};
    wav.frames = data / 2 / size_t(wav.channels);
    for (size_t at = 44; at + 1 < w.size(); at += 2)
        wav.peak = std::max(wav.peak, std::abs(int(int16_t(Le(w, at, 2)))));
    return wav;
}

void Sh(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

class CardsFormats : public CardsToolRun {
protected:
    void SetUp() override {
        SKIP_WITHOUT_IMAGEMAGICK();  // the packages' pictures are made with it
        CardsToolRun::SetUp();
    }
    // The media of the packages, made once: three pictures, a tone of one second in three kinds of
    // sound (22050 Hz, mono, peak 31250 of 32767), and a file that is no picture.
    static void SetUpTestSuite() {
        if (!HaveImageMagick()) return;  // each test skips, in SetUp
        media_ = fs::temp_directory_path() / ("cards-media-" + std::to_string(getpid()));
        fs::create_directories(media_);
        const std::string m = media_.string();
        Sh("/usr/bin/convert -size 800x600 xc:red " + m + "/pic.png");
        Sh("/usr/bin/convert -size 100x50 xc:blue " + m + "/pic.jpg");
        // Interlaced, lime above black: rows out of their passes' order would mix the two.
        Sh("/usr/bin/convert -size 30x10 xc:lime xc:black -append -interlace GIF " + m + "/pic.gif");
        Sh("echo 'not a png' > " + m + "/broken.png");
        // A 24-bit WAV, which the cards' 16 bits must come from.
        Sh("/usr/bin/python3 -c \"import wave, math, struct; w = wave.open('" + m +
           "/tone.wav', 'wb'); w.setnchannels(1); w.setsampwidth(3); w.setframerate(22050); "
           "w.writeframes(b''.join(struct.pack('<i', int(8000000 * math.sin(i * 0.1)))[:3] for i in range(22050)))\"");
        Sh("lame --quiet " + m + "/tone.wav " + m + "/tone.mp3");
        Sh("oggenc -Q " + m + "/tone.wav -o " + m + "/tone.ogg");
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(media_, ignored);
    }

    std::string Package(const std::string& form) {
        const std::string path = Path(form + ".apkg");
        Sh("/usr/bin/python3 " + std::string(TEST_SOURCE_DIR) + "/tools/anki_fixture.py " + form + " " + path + " " +
           media_.string());
        return path;
    }
    std::string Cards(const std::string& crd) {
        EXPECT_EQ(Run({"export", crd, "-o", "-", "--columns", "front,back,frontbmp,frontwav,backbmp,backwav"}),
                  cards::kExitOk)
            << err_;
        return out_;
    }

    static fs::path media_;
};

fs::path CardsFormats::media_;

TEST_F(CardsFormats, PackagesOfBothFormsBecomeCardsWithTheirPicturesAndSounds) {
    for (const std::string form : {"legacy", "current"}) {
        SCOPED_TRACE(form);
        const std::string apkg = Package(form);
        const std::string dir = Path(form);
        fs::create_directories(dir);

        // Note 6's front is too long: refused with its number, and nothing is written.
        EXPECT_EQ(Run({"import", apkg, "-o", dir + "/X.CRD"}), cards::kExitData);
        EXPECT_NE(err_.find("note 6, column 1: the text of 37 characters, at most 20"), std::string::npos) << err_;
        EXPECT_NE(out_.find("6 notes became 0 cards; 0 cut, 1 refused (text over 20 characters: 1)"), std::string::npos)
            << out_;
        EXPECT_TRUE(fs::is_empty(dir));

        ASSERT_EQ(Run({"import", apkg, "-o", dir + "/X.CRD", "--cut", "--reverse"}), cards::kExitOk) << err_;
        EXPECT_EQ(out_, apkg +
                            ": 6 notes became 7 cards; 1 cut (text over 20 characters: 1), 0 refused; 6 media files "
                            "converted, 1 missing, 1 undecodable\n");
        EXPECT_NE(err_.find("note 4, front: warning: the picture broken.png: not a PNG, JPEG, GIF or BMP picture; the "
                            "card keeps its text"),
                  std::string::npos)
            << err_;
        EXPECT_NE(err_.find("note 4, back: warning: the sound missing.mp3: the package holds no missing.mp3"),
                  std::string::npos)
            << err_;
        // The reversed note type gives card 4 with the sides swapped; the vocabulary note its first two
        // fields; the tags are gone from the texts, the entities decoded.
        EXPECT_EQ(Cards(dir + "/X.CRD"),
                  "perro,dog,PIC.BMP,,,TONE.WAV\r\n"
                  "gato,cat,PIC1.BMP,,,TONE1.WAV\r\n"
                  "casa,house,PIC2.BMP,,,TONE2.WAV\r\n"
                  "house,casa,,TONE2.WAV,PIC2.BMP,\r\n"
                  "roto,broken,,,,\r\n"
                  "hablar,to speak,,,,\r\n"
                  "this front is much l,long,,,,\r\n");

        struct Picture {
            const char* name;
            int width, height;
            uint8_t red, green, blue;
        };
        // 800x600 shrinks to 640x480; the JPEG's blue is near enough.
        for (const Picture& p : {Picture{"PIC.BMP", 640, 480, 255, 0, 0}, Picture{"PIC1.BMP", 100, 50, 0, 0, 254},
                                 Picture{"PIC2.BMP", 30, 20, 0, 255, 0}}) {
            const Bmp bmp = ReadBmp(ReadHostFile(dir + "/" + p.name));
            EXPECT_EQ(bmp.width, p.width) << p.name;
            EXPECT_EQ(bmp.height, p.height) << p.name;
            EXPECT_EQ(bmp.bits, 24) << p.name;
            EXPECT_NEAR(bmp.red, p.red, 3) << p.name;
            EXPECT_NEAR(bmp.green, p.green, 3) << p.name;
            EXPECT_NEAR(bmp.blue, p.blue, 3) << p.name;
        }
        std::vector<uint32_t> lime_over_black(10, 0x00FF00);
        lime_over_black.resize(20, 0);
        EXPECT_EQ(ReadBmp(ReadHostFile(dir + "/PIC2.BMP")).left, lime_over_black);
        // TONE.WAV from the MP3, TONE1 from the Ogg Vorbis file, TONE2 from the 24-bit WAV (exact).
        for (const char* name : {"TONE.WAV", "TONE1.WAV", "TONE2.WAV"}) {
            const Wav wav = ReadWav(ReadHostFile(dir + "/" + name));
            EXPECT_EQ(wav.format, 1) << name;
            EXPECT_EQ(wav.channels, 1) << name;
            EXPECT_EQ(wav.rate, 22050) << name;
            EXPECT_NEAR(double(wav.frames), 22050, 2500) << name;
            EXPECT_NEAR(wav.peak, 31250, 2500) << name;
        }
        EXPECT_EQ(ReadWav(ReadHostFile(dir + "/TONE2.WAV")).frames, 22050u);
        EXPECT_EQ(ReadWav(ReadHostFile(dir + "/TONE2.WAV")).peak, 31250);

        // Without --reverse the reversed note type gives one card; importing again finds its files
        // already there and makes no new ones.
        ASSERT_EQ(Run({"import", apkg, "-o", dir + "/Y.CRD", "--cut"}), cards::kExitOk) << err_;
        EXPECT_NE(out_.find("6 notes became 6 cards"), std::string::npos) << out_;
        EXPECT_EQ(Cards(dir + "/Y.CRD").find("house,casa"), std::string::npos);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 8);

        // Fields chosen by name: only the note type that has them gives cards.
        ASSERT_EQ(Run({"import", apkg, "-o", dir + "/Z.CRD", "--columns", "word,Meaning"}), cards::kExitOk) << err_;
        EXPECT_NE(out_.find("6 notes became 1 cards, 5 skipped"), std::string::npos) << out_;
        EXPECT_NE(err_.find("note 1: its note type Basic has no field word"), std::string::npos) << err_;
        EXPECT_EQ(Cards(dir + "/Z.CRD"), "hablar,to speak,,,,\r\n");
    }
    // A zip that is no package, and a package cut short, are refused.
    WriteWorkFile("bad.apkg", "PK\x03\x04 not much of a zip");
    EXPECT_EQ(Run({"import", Path("bad.apkg"), "-o", Path("BAD.CRD")}), cards::kExitData);
    EXPECT_NE(err_.find("not an Anki package"), std::string::npos) << err_;
    const std::string whole = ReadHostFile(Path("legacy.apkg"));
    WriteWorkFile("cut.apkg", whole.substr(0, whole.size() / 2));
    EXPECT_EQ(Run({"import", Path("cut.apkg"), "-o", Path("BAD.CRD")}), cards::kExitData);
    EXPECT_FALSE(fs::exists(Path("BAD.CRD")));
}

TEST_F(CardsFormats, AnkiTextExportWithEveryHeaderLine) {
    fs::copy_file(media_ / "pic.gif", Path("pic.gif"));
    WriteWorkFile("deck.txt",
                  "#separator:Pipe\n#html:true\n#guid column:1\n#notetype column:2\n#deck column:3\n#tags column:6\n"
                  "#columns:GUID|Notetype|Deck|Word|Meaning|Tags\n#tags:imported\n"
                  "g1|Basic|Spanish|<b>perro</b><img src=\"pic.gif\">|dog|animals\n"
                  "g2|Basic|Spanish|9:00|wake up &amp; go|time\n");
    ASSERT_EQ(Run({"import", Path("deck.txt"), "-o", Path("DECK.CRD")}), cards::kExitOk) << err_;
    // The picture shows only on complex cards, which the import says.
    EXPECT_EQ(err_, "cards: note: Drillo shows the cards' pictures on complex cards only (--complex)\n");
    EXPECT_EQ(out_, Path("deck.txt") + ": 2 rows became 2 cards; 0 cut, 0 refused; 1 media files converted\n");
    EXPECT_EQ(Cards(Path("DECK.CRD")), "perro,dog,PIC.BMP,,,\r\n9:00,wake up & go,,,,\r\n");
    EXPECT_EQ(ReadBmp(ReadHostFile(Path("PIC.BMP"))).width, 30);

    // Without #columns the fields after front and back are the program's and are skipped.
    WriteWorkFile("plain.txt", "#separator:tab\n#html:false\nuno\tone\textra\n");
    ASSERT_EQ(Run({"import", Path("plain.txt"), "-o", Path("PLAIN.CRD")}), cards::kExitOk) << err_;
    EXPECT_EQ(Cards(Path("PLAIN.CRD")), "uno,one,,,,\r\n");
}

TEST_F(CardsFormats, TheSeparatorComesFromTheHeaderLineElseTheExtensionElseAGuess) {
    struct Case {
        const char* file;  // "-" for standard input
        std::string text;
        std::string cards;
    };
    const Case cases[] = {
        {"times.txt", "9:00\twake up, then run\n", "9:00,\"wake up, then run\"\r\n"},
        {"times.csv", "9:00,wake up; then run\n", "9:00,wake up; then run\r\n"},
        {"semi.csv", "#separator:semicolon\na;b,c\n", "a,\"b,c\"\r\n"},
        {"-", "9:00,wake up\n10:30,lunch\n", "9:00,wake up\r\n10:30,lunch\r\n"},
        {"-", "uno;one\ndos;two, 2\n", "uno,one\r\ndos,\"two, 2\"\r\n"},
        // A colon is the separator only where it is no time's.
        {"-", "uno:one\nat 9:00:wake up\n", "uno,one\r\nat 9:00,wake up\r\n"},
    };
    for (const Case& c : cases) {
        const std::string in = c.file == std::string("-") ? "-" : WriteWorkFile(c.file, c.text);
        ASSERT_EQ(Run({"import", in, "-o", Path("T.CRD")}, c.text), cards::kExitOk) << c.text << err_;
        ASSERT_EQ(Run({"export", Path("T.CRD"), "-o", "-", "--columns", "front,back"}), cards::kExitOk);
        EXPECT_EQ(out_, c.cards) << c.text;
    }
}

TEST_F(CardsFormats, MnemosyneFilesGiveFrontAndBackOrWordAndTranslation) {
    WriteWorkFile("words.txt", "uno\tone\n\nperro\t\tdog\nhablar\tah-BLAR\tto speak\tverb\n");
    ASSERT_EQ(Run({"import", Path("words.txt"), "--from", "mnemosyne", "-o", Path("M.CRD")}), cards::kExitOk) << err_;
    EXPECT_EQ(Cards(Path("M.CRD")), "uno,one,,,,\r\nperro,dog,,,,\r\nhablar,to speak,,,,\r\n");
    WriteWorkFile("bad.txt", "uno\tone\na\tb\tc\td\te\n");
    EXPECT_EQ(Run({"import", Path("bad.txt"), "--from", "mnemosyne", "-o", Path("B.CRD")}), cards::kExitData);
    EXPECT_NE(err_.find("line 2: 5 fields"), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(Path("B.CRD")));
}

TEST_F(CardsFormats, ExportsImportBackToTheSameBytes) {
    Sh("/usr/bin/convert -size 4x3 xc:red BMP3:" + Path("RED.BMP"));
    std::string wav = std::string("RIFF") +
                      std::string("\x2C\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00", 20) +
                      std::string(
                          "\x22\x56\x00\x00\x44\xAC\x00\x00\x02\x00\x10\x00"
                          "data\x08\x00\x00\x00",
                          20) +
                      std::string("\x00\x10\x00\xF0\xFF\x7F\x01\x80", 8);
    WriteWorkFile("RED.WAV", wav);
    WriteWorkFile("in.csv", "front,back,frontbmp,backwav\r\nrojo,red,RED.BMP,RED.WAV\r\n\"uno, 1\",one,,\r\n");
    ASSERT_EQ(Run({"import", Path("in.csv"), "-o", Path("A.CRD")}), cards::kExitOk) << err_;
    const std::string a = ReadHostFile(Path("A.CRD"));

    for (const char* text : {"a.csv", "a.tsv"}) {
        ASSERT_EQ(Run({"export", Path("A.CRD"), "-o", Path(text)}), cards::kExitOk) << err_;
        ASSERT_EQ(Run({"import", Path(text), "-o", Path("B.CRD")}), cards::kExitOk) << text << err_;
        EXPECT_EQ(ReadHostFile(Path("B.CRD")), a) << text;
    }

    // Through a package: imported in another folder, the media come back as they were.
    ASSERT_EQ(Run({"export", Path("A.CRD"), "-o", Path("deck.apkg")}), cards::kExitOk) << err_;
    fs::create_directories(Path("back"));
    ASSERT_EQ(Run({"import", Path("deck.apkg"), "-o", Path("back/A.CRD")}), cards::kExitOk) << err_;
    EXPECT_NE(out_.find("2 notes became 2 cards; 0 cut, 0 refused; 2 media files converted"), std::string::npos);
    EXPECT_EQ(ReadHostFile(Path("back/A.CRD")), a);
    EXPECT_EQ(ReadHostFile(Path("back/RED.BMP")), ReadHostFile(Path("RED.BMP")));
    EXPECT_EQ(ReadHostFile(Path("back/RED.WAV")), wav);
    // What Anki reads: a collection of schema 11 whose notes name the media, and the media list.
    Sh("cd " + work_ +
       " && unzip -q -o deck.apkg -d pkg && /usr/bin/python3 -c \"import sqlite3, json, sys; "
       "db = sqlite3.connect('pkg/collection.anki2'); "
       "assert db.execute('select ver from col').fetchone()[0] == 11; "
       "f = [r[0] for r in db.execute('select flds from notes order by id')]; "
       "assert f == ['rojo<img src=\\\"RED.BMP\\\">\\x1fred[sound:RED.WAV]', 'uno, 1\\x1fone'], f; "
       "assert db.execute('select count(*) from cards').fetchone()[0] == 2; "
       "m = json.load(open('pkg/media')); assert sorted(m.values()) == ['RED.BMP', 'RED.WAV'], m\"");

    // Through Anki's text: the media are found beside it.
    ASSERT_EQ(Run({"export", Path("A.CRD"), "-o", Path("deck.txt"), "--to", "anki"}), cards::kExitOk) << err_;
    EXPECT_EQ(ReadHostFile(Path("deck.txt")),
              "#separator:tab\n#html:true\n#notetype:Basic\n#deck:A\n#columns:Front\tBack\n"
              "\"rojo<img src=\"\"RED.BMP\"\">\"\tred[sound:RED.WAV]\nuno, 1\tone\n");
    ASSERT_EQ(Run({"import", Path("deck.txt"), "-o", Path("D.CRD")}), cards::kExitOk) << err_;
    EXPECT_EQ(ReadHostFile(Path("D.CRD")), a);
}

}  // namespace
