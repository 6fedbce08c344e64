// The decks people bring to the cards tool: more than a card list holds (split, or one deck chosen),
// note types of many fields, cloze notes, the optional reverse, Mnemosyne's own export both ways, the
// media converted on all cores as one thread would; and the inputs that must not hang it or fill the
// memory (hostile packages, a FIFO, /dev/zero, an endless line), each refused with its reason.
// Packages and Mnemosyne files are made by deck_fixture.py; pictures by ImageMagick, sounds by lame.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cards_commands.h"
#include "cards_fixture.h"
#include "imagemagick.h"
#include "prefix_test.h"

namespace {

namespace fs = std::filesystem;

void Sh(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

std::string Fixture(const std::string& args) {
    return "/usr/bin/python3 " + std::string(TEST_SOURCE_DIR) + "/tools/deck_fixture.py " + args;
}

// The real program run to its end: its exit code, its messages and the most memory it held.
struct ToolRun {
    int code = -1;
    std::string err;
    long peak_kb = 0;
};

ToolRun RunTool(const std::vector<std::string>& args, const std::string& folder) {
    ToolRun run;
    const std::string err_file = folder + "/tool.err";
    const pid_t pid = fork();
    if (pid == 0) {
        if (!freopen(err_file.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(127);
        std::vector<char*> argv{const_cast<char*>(CARDS_TOOL)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        alarm(60);  // a hang ends the run, and the test with it
        execv(CARDS_TOOL, argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) run.code = WEXITSTATUS(status);
    run.peak_kb = usage.ru_maxrss;
    run.err = ReadHostFile(err_file);
    fs::remove(err_file);
    return run;
}

class CardsDecks : public CardsToolRun {
protected:
    void SetUp() override {
        SKIP_WITHOUT_IMAGEMAGICK();
        CardsToolRun::SetUp();
    }
    static void SetUpTestSuite() {
        if (!HaveImageMagick()) return;
        media_ = (fs::temp_directory_path() / ("cards-decks-" + std::to_string(getpid()))).string();
        fs::create_directories(media_);
        Sh("/usr/bin/convert -size 40x30 xc:red " + media_ + "/pic.png");
        Sh("/usr/bin/convert -size 1600x1200 plasma:fractal -quality 80 " + media_ + "/pic.jpg");
        Sh("/usr/bin/python3 -c \"import wave, math, struct; w = wave.open('" + media_ +
           "/tone.wav', 'wb'); w.setnchannels(1); w.setsampwidth(2); w.setframerate(22050); "
           "w.writeframes(b''.join(struct.pack('<h', int(9000 * math.sin(i * 0.1))) for i in range(8000)))\"");
        Sh("lame --quiet " + media_ + "/tone.wav " + media_ + "/tone.mp3");
        Sh("echo 'not a sound' > " + media_ + "/broken.mp3");
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(media_, ignored);
    }

    std::string Cards(const std::string& crd) {
        EXPECT_EQ(Run({"export", crd, "-o", "-", "--columns", "front,back,frontbmp,frontwav,backbmp,backwav"}),
                  cards::kExitOk)
            << err_;
        return out_;
    }
    int CardCount(const std::string& crd) {
        Run({"show", crd});
        return std::atoi(out_.substr(out_.find(": ") + 2).c_str());
    }
    // The names of the files in a folder.
    static std::vector<std::string> Files(const std::string& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string media_;
};

std::string CardsDecks::media_;

TEST_F(CardsDecks, HostileInputsAreRefusedByNameQuicklyAndWithinBoundedMemory) {
    struct Case {
        const char* input;  // a fixture kind, or a file made below
        const char* message;
    };
    for (const char* kind : {"view", "false-size", "bomb", "false-media"})
        Sh(Fixture(std::string("hostile ") + kind + " " + Path(std::string(kind) + ".apkg")));
    Sh("mkfifo " + Path("fifo"));
    fs::create_symlink("/dev/zero", Path("zero"));
    Sh("truncate -s 1G " + Path("line.csv"));  // one line of a gigabyte (of NULs)
    const Case cases[] = {
        {"view.apkg", "its col is a view, not a table"},
        {"false-size.apkg", "collection.anki2 in the package is damaged"},
        {"bomb.apkg", "the package's collection.anki21b unpacks to more than 64 MiB"},
        // Every false media entry is refused as damaged, and the cards keep their texts.
        {"false-media.apkg", "note 100, front: warning: the sound m99.mp3: 99 in the package is damaged"},
        {"fifo", "fifo is a FIFO, not a file cards reads"},
        {"zero", "zero is a character device, not a file cards reads"},
        {"line.csv", "line 1 is longer than 1 MiB, the longest line cards reads"},
    };
    fs::create_directories(Path("out"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const ToolRun run = RunTool({"import", Path(c.input), "-o", Path("out/X.CRD")}, work_);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        const bool kept_texts = std::string(c.input) == "false-media.apkg";
        EXPECT_EQ(run.code, kept_texts ? cards::kExitOk : cards::kExitData) << run.err;
        EXPECT_EQ(fs::exists(Path("out/X.CRD")), kept_texts);
        fs::remove(Path("out/X.CRD"));
#if !defined(__SANITIZE_ADDRESS__)
        EXPECT_LT(run.peak_kb, 256 * 1024) << "KB at the most";
#endif
    }
    // show and check read card lists by the same rule.
    for (const char* command : {"show", "check"}) {
        for (const char* input : {"fifo", "zero"}) {
            EXPECT_EQ(RunTool({command, Path(input)}, work_).code, cards::kExitData) << command << " " << input;
            EXPECT_EQ(Run({command, Path(input)}), cards::kExitData);
            EXPECT_NE(err_.find(std::string(input) + " is a"), std::string::npos) << err_;
        }
    }
}

TEST_F(CardsDecks, ALargeDeckSplitsIntoNumberedListsAndOneDeckCanBeChosen) {
    Sh(Fixture("decks legacy " + Path("big.apkg") + " 5000"));
    fs::create_directories(Path("es"));
    EXPECT_EQ(Run({"import", Path("big.apkg"), "-o", Path("es/SPANISH.CRD")}), cards::kExitData);
    EXPECT_NE(err_.find("5000 notes make 5000 cards, more than the 668 a card list holds; --split writes them to "
                        "numbered card lists (" +
                        Path("es/SPANISH1.CRD") + ", " + Path("es/SPANISH2.CRD") + ", ...); nothing written"),
              std::string::npos)
        << err_;
    EXPECT_TRUE(fs::is_empty(Path("es")));

    ASSERT_EQ(Run({"import", Path("big.apkg"), "-o", Path("es/SPANISH.CRD"), "--split"}), cards::kExitOk) << err_;
    EXPECT_NE(out_.find("5000 notes became 5000 cards in 8 card lists"), std::string::npos) << out_;
    const std::vector<std::string> lists = {"SPANISH1.CRD", "SPANISH2.CRD", "SPANISH3.CRD", "SPANISH4.CRD",
                                            "SPANISH5.CRD", "SPANISH6.CRD", "SPANISH7.CRD", "SPANISH8.CRD"};
    EXPECT_EQ(Files(Path("es")), lists);
    for (size_t i = 0; i < lists.size(); i++) {
        const std::string crd = Path("es/" + lists[i]);
        EXPECT_EQ(CardCount(crd), i < 7 ? 668 : 5000 - 7 * 668) << lists[i];
        ASSERT_EQ(Run({"check", crd}), cards::kExitOk) << err_;
    }
    EXPECT_EQ(Cards(Path("es/SPANISH2.CRD")).substr(0, 21), "word 668,back 668,,,,");
    // An eight-letter stem gives way to the number.
    ASSERT_EQ(Run({"import", Path("big.apkg"), "-o", Path("es/VOCABULA.CRD"), "--split"}), cards::kExitOk) << err_;
    EXPECT_TRUE(fs::exists(Path("es/VOCABUL8.CRD")));

    // The current form's decks; a deck with its subdecks, or a subdeck alone.
    Sh(Fixture("decks current " + Path("small.apkg") + " 30"));
    ASSERT_EQ(Run({"list-decks", Path("small.apkg")}), cards::kExitOk) << err_;
    EXPECT_EQ(out_, std::string("Default") + std::string(33, ' ') + "0 notes\nFrench" + std::string(34, ' ') +
                        "10 notes\nSpanish" + std::string(33, ' ') + "20 notes\nSpanish::Verbs" + std::string(26, ' ') +
                        "10 notes\n");
    ASSERT_EQ(Run({"import", Path("small.apkg"), "-o", Path("V.CRD"), "--deck", "spanish::verbs"}), cards::kExitOk)
        << err_;
    EXPECT_NE(out_.find("10 notes became 10 cards"), std::string::npos) << out_;
    EXPECT_EQ(Cards(Path("V.CRD")).substr(0, 19), "word 10,back 10,,,,");
    ASSERT_EQ(Run({"import", Path("small.apkg"), "-o", Path("S.CRD"), "--deck", "Spanish"}), cards::kExitOk);
    EXPECT_EQ(CardCount(Path("S.CRD")), 20);
    EXPECT_EQ(Run({"import", Path("small.apkg"), "-o", Path("N.CRD"), "--deck", "German"}), cards::kExitData);
    EXPECT_NE(err_.find("the package has no deck German (cards list-decks names them)"), std::string::npos) << err_;
}

TEST_F(CardsDecks, FieldsMapToSidesClozeNumbersBecomeCardsAndTheOptionalReverseFollowsItsField) {
    Sh(Fixture("fields " + Path("fields.apkg") + " " + media_));
    fs::create_directories(Path("a"));
    ASSERT_EQ(Run({"import", Path("fields.apkg"), "-o", Path("a/A.CRD"), "--reverse", "--verbose"}), cards::kExitOk)
        << err_;
    const std::string counts = out_, messages = err_;
    // The four-field note: its Audio field's sound with the word, its Image field's first picture
    // with the meaning. Cloze: one card for each number. The optional reverse: only where its field
    // says so. The note whose only field is a sound that cannot be decoded gives no card.
    EXPECT_EQ(Cards(Path("a/A.CRD")),
              "perro,dog,,TONE.WAV,PIC.BMP,\r\n"
              "[...] ist gro\xC3\x9F,Berlin,,,,\r\n"
              "Berlin ist [wie],gro\xC3\x9F,,,,\r\n"
              "uno,one,,,,\r\n"
              "dos,two,,,,\r\n"
              "two,dos,,,,\r\n");
    EXPECT_EQ(counts, Path("fields.apkg") +
                          ": 5 notes became 6 cards, 1 empty left out; 0 cut, 0 refused; 2 media files converted, 0 "
                          "missing, 1 undecodable, 2 left out (a second picture: 1, in a field not mapped: 1)\n");
    EXPECT_NE(messages.find("note 1: left out the picture pic.png (a second picture)"), std::string::npos) << messages;
    EXPECT_NE(messages.find("note 2: left out the picture pic.png (in a field not mapped)"), std::string::npos)
        << messages;
    // The 1600x1200 JPEG is decoded at half its size and shrunk to 640x480.
    const std::string bmp = ReadHostFile(Path("a/PIC.BMP"));
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp.size(), 54u + 640 * 480 * 3);

    // Without --reverse no reversed card; fields chosen for the sides, joined; other note types skipped.
    ASSERT_EQ(Run({"import", Path("fields.apkg"), "-o", Path("a/B.CRD")}), cards::kExitOk) << err_;
    EXPECT_EQ(CardCount(Path("a/B.CRD")), 5);
    ASSERT_EQ(Run({"import", Path("fields.apkg"), "-o", Path("a/C.CRD"), "--columns",
                   "front=Word,Image back=Meaning,Word,Audio"}),
              cards::kExitOk)
        << err_;
    EXPECT_NE(out_.find("5 notes became 1 cards, 4 skipped"), std::string::npos) << out_;
    EXPECT_NE(err_.find("note 2: its note type Cloze has no field Word"), std::string::npos) << err_;
    EXPECT_EQ(Cards(Path("a/C.CRD")), "perro,dog perro,PIC.BMP,,,TONE.WAV\r\n");
}

TEST_F(CardsDecks, MnemosyneCardsFilesAreReadAndItsTextIsWritten) {
    Sh(Fixture("mnemosyne " + Path("deck.cards") + " " + media_));
    fs::create_directories(Path("m"));
    ASSERT_EQ(Run({"import", Path("deck.cards"), "-o", Path("m/M.CRD")}), cards::kExitOk) << err_;
    // Front-to-back, both ways, and vocabulary (recognition and production); the <audio> sound too.
    const std::string cards =
        "uno,one,,,PIC.BMP,\r\n"
        "perro,dog,,,,TONE.WAV\r\n"
        "dog,perro,,TONE.WAV,,\r\n"
        "hablar,to speak,,,,\r\n"
        "to speak,hablar,,,,\r\n";
    EXPECT_EQ(Cards(Path("m/M.CRD")), cards);

    // Back to Mnemosyne's tab-separated form, the media beside it; and that text read back.
    fs::create_directories(Path("t"));
    ASSERT_EQ(Run({"export", Path("m/M.CRD"), "-o", Path("t/deck.txt"), "--to", "mnemosyne"}), cards::kExitOk) << err_;
    EXPECT_EQ(ReadHostFile(Path("t/deck.txt")),
              "uno\tone <img src=\"PIC.BMP\">\n"
              "perro\tdog <audio src=\"TONE.WAV\">\n"
              "dog <audio src=\"TONE.WAV\">\tperro\n"
              "hablar\tto speak\n"
              "to speak\thablar\n");
    EXPECT_EQ(ReadHostFile(Path("t/PIC.BMP")), ReadHostFile(Path("m/PIC.BMP")));
    EXPECT_EQ(ReadHostFile(Path("t/TONE.WAV")), ReadHostFile(Path("m/TONE.WAV")));
    ASSERT_EQ(Run({"import", Path("t/deck.txt"), "--from", "mnemosyne", "-o", Path("t/B.CRD")}), cards::kExitOk)
        << err_;
    EXPECT_EQ(Cards(Path("t/B.CRD")), cards);
}

// Mnemosyne 2 itself, headless, reads what export --to mnemosyne writes, and its own .cards export of
// those cards imports back to them.
TEST_F(CardsDecks, MnemosyneItselfTakesTheExportAsFrontToBackCardsAndItsCardsFileComesBack) {
    const std::string judge = "/usr/bin/python3 " + std::string(TEST_SOURCE_DIR) + "/tools/mnemosyne_judge.py " +
                              Path("mnemosyne-data") + " ";
    if (std::system((judge + "import-tsv /dev/null > /dev/null 2>&1").c_str()) == 3 << 8)
        GTEST_SKIP() << "Mnemosyne is not installed";
    Sh(Fixture("mnemosyne " + Path("deck.cards") + " " + media_));
    fs::create_directories(Path("m"));
    ASSERT_EQ(Run({"import", Path("deck.cards"), "-o", Path("m/M.CRD")}), cards::kExitOk) << err_;
    const std::string cards = Cards(Path("m/M.CRD"));
    fs::create_directories(Path("t"));
    ASSERT_EQ(Run({"export", Path("m/M.CRD"), "-o", Path("t/deck.txt"), "--to", "mnemosyne"}), cards::kExitOk);
    Sh(judge + "import-tsv " + Path("t/deck.txt") + " > " + Path("judged.txt") + " 2>/dev/null");
    EXPECT_EQ(ReadHostFile(Path("judged.txt")),
              "[\"1\", {\"b\": \"one <img src=\\\"PIC.BMP\\\">\", \"f\": \"uno\"}]\n"
              "[\"1\", {\"b\": \"dog <audio src=\\\"TONE.WAV\\\">\", \"f\": \"perro\"}]\n"
              "[\"1\", {\"b\": \"perro\", \"f\": \"dog <audio src=\\\"TONE.WAV\\\">\"}]\n"
              "[\"1\", {\"b\": \"to speak\", \"f\": \"hablar\"}]\n"
              "[\"1\", {\"b\": \"hablar\", \"f\": \"to speak\"}]\n");
    Sh(judge + "export-cards " + Path("back.cards") + " > /dev/null 2>&1");
    fs::create_directories(Path("b"));
    ASSERT_EQ(Run({"import", Path("back.cards"), "-o", Path("b/M.CRD")}), cards::kExitOk) << err_;
    EXPECT_EQ(Cards(Path("b/M.CRD")), cards);
    EXPECT_EQ(ReadHostFile(Path("b/PIC.BMP")), ReadHostFile(Path("m/PIC.BMP")));
}

TEST_F(CardsDecks, MediaConvertedOnAllCoresAreTheBytesOneThreadWrites) {
    const std::string media = Path("media");
    fs::create_directories(media);
    for (int i = 0; i < 24; i++) {
        Sh("/usr/bin/convert -size " + std::to_string(300 + 37 * i) + "x" + std::to_string(200 + 23 * i) +
           " plasma:fractal " + media + "/pic" + std::to_string(i) + ".jpg");
        fs::copy_file(media_ + "/tone.mp3", media + "/tone" + std::to_string(i) + ".mp3");
    }
    Sh("/usr/bin/python3 " + std::string(TEST_SOURCE_DIR) + "/tools/anki_fixture.py legacy " + Path("many.apkg") + " " +
       media + " 24");
    for (const char* jobs : {"1", "8"}) {
        fs::create_directories(Path(jobs));
        ASSERT_EQ(Run({"import", Path("many.apkg"), "-o", Path(std::string(jobs) + "/MANY.CRD"), "--jobs", jobs}),
                  cards::kExitOk)
            << err_;
        EXPECT_NE(out_.find("48 media files converted"), std::string::npos) << out_;
    }
    ASSERT_EQ(Files(Path("1")), Files(Path("8")));
    EXPECT_EQ(Files(Path("1")).size(), 49u);
    for (const std::string& name : Files(Path("1")))
        EXPECT_EQ(ReadHostFile(Path("1/" + name)), ReadHostFile(Path("8/" + name))) << name;
}

}  // namespace
