/*
 * Turns the shared list `card` into an Anki package, Anki's import text or Mnemosyne's import
 * text. Each form walks the cards in order, fetches both sides through SidesOfCard and builds a
 * side as escaped text followed by its media tags. The package and Mnemosyne forms first index the
 * folder by upper-case file name and look each bitmap and wave up there; Anki's text is built
 * without looking at the folder. The list has to be loaded before a call, since none of these
 * functions takes it as an argument.
 */
#include "export_anki.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "anki_package_writer.h"
#include "card_rows.h"
#include "drilloc.h"
#include "table_text.h"

namespace cards {

namespace {

// Changes only the letters a to z, whatever the locale; other bytes, such as those of UTF-8
// sequences, pass through as they are.
std::string Upper(std::string s) {
    for (char& c : s) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s;
}

// A CR is dropped and an LF becomes the break, so a CRLF gives one break, not two, and the result
// holds no raw line end.
std::string Escaped(const std::string& text) {
    std::string html;
    for (char c : text) {
        if (c == '&') html += "&amp;";
        else if (c == '<') html += "&lt;";
        else if (c == '>') html += "&gt;";
        else if (c == '\n') html += "<br>";
        else if (c != '\r') html += c;
    }
    return html;
}

struct Side {
    std::string text, bmp, wav;
};

std::string SideHtml(const Side& side) {
    std::string html = Escaped(side.text);
    if (!side.bmp.empty()) html += "<img src=\"" + Escaped(side.bmp) + "\">";
    if (!side.wav.empty()) html += "[sound:" + side.wav + "]";
    return html;
}

// The sides of card i: front, back.
void SidesOfCard(int i, Side* front, Side* back) {
    // The row comes back in the order asked for, front and back alternating: even places belong to
    // the front, odd ones to the back. Change the list and the indexes below together.
    const std::vector<std::string> r = RowOfCard(i, {kFront, kBack, kFrontBmp, kBackBmp, kFrontWav, kBackWav});
    *front = Side{r[0], r[2], r[4]};
    *back = Side{r[1], r[3], r[5]};
}

}  // namespace

bool AnkiPackageOfCards(const std::string& folder, const std::string& deck, std::string* package,
                        std::vector<std::string>* messages, std::string* error) {
    // The card list names its files as DOS did, without regard to case.
    std::map<std::string, std::filesystem::path> files;
    std::error_code ec;
    // With ec given, a folder that cannot be opened yields no entries instead of throwing; every
    // bitmap and wave then counts as missing and the notes are still written.
    for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec))
        files[Upper(e.path().filename().string())] = e.path();
    std::vector<PackageNote> notes;
    std::vector<PackageMedia> media;
    std::map<std::string, bool> have;  // upper-case name: in the package
    // Settles one bitmap or wave name of card i. The file is read when its name first turns up and
    // the outcome is kept in have, so ten cards sharing a picture add it to media once.
    auto take = [&](int i, const char* what, std::string* name) {
        if (name->empty()) return;
        const std::string key = Upper(*name);
        if (!have.count(key)) {
            const auto it = files.find(key);
            std::string bytes;
            bool ok = it != files.end();
            if (ok) {
                std::ifstream in(it->second, std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                // A file that could not be opened has its fail bit set without end of file, and so
                // is treated like one that is not in the folder.
                ok = in.good() || in.eof();
            }
            have[key] = ok;
            if (ok) media.push_back(PackageMedia{*name, bytes});
        }
        // Outside the lookup above, so that every card naming a missing file gets its own message.
        // Clearing the name makes SideHtml leave the tag out.
        if (!have[key]) {
            messages->push_back("card " + std::to_string(i + 1) + ": the " + what + " " + *name +
                                " is missing; the note keeps its text");
            name->clear();
        }
    };
    for (int i = 0; i < int(card.Getlen()); i++) {
        Side front, back;
        SidesOfCard(i, &front, &back);
        take(i, "bitmap", &front.bmp);
        take(i, "bitmap", &back.bmp);
        take(i, "wave", &front.wav);
        take(i, "wave", &back.wav);
        // Only after the four calls to take, which may have cleared names.
        notes.push_back(PackageNote{SideHtml(front), SideHtml(back)});
    }
    return WriteAnkiPackage(deck, notes, media, package, error);
}

std::string AnkiTextOfCards(const std::string& deck) {
    // The html line makes Anki read the fields as HTML, which the escapes and tags from SideHtml
    // depend on.
    std::string text = "#separator:tab\n#html:true\n#notetype:Basic\n#deck:" + deck + "\n#columns:Front\tBack\n";
    for (int i = 0; i < int(card.Getlen()); i++) {
        Side front, back;
        SidesOfCard(i, &front, &back);
        text += WriteRow({SideHtml(front), SideHtml(back)}, '\t');
    }
    return text;
}

std::string MnemosyneTextOfCards(const std::string& folder, std::vector<MediaFile>* media,
                                 std::vector<std::string>* messages) {
    std::map<std::string, std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec))
        files[Upper(e.path().filename().string())] = e.path();
    std::map<std::string, bool> have;
    // Mnemosyne's importer splits at every tab and takes a line of three fields as a vocabulary
    // card, and refuses an empty front: a side is one line of HTML, "<br>" when it is empty.
    auto side = [&](int i, const Side& s) {
        std::string html = Escaped(s.text);
        // Line ends are already breaks by now, so tabs are the last characters of the text that
        // could split the record.
        for (char& c : html) c = c == '\t' ? ' ' : c;
        for (const auto& [name, tag] : {std::pair{s.bmp, "img"}, std::pair{s.wav, "audio"}}) {
            if (name.empty()) continue;
            const std::string key = Upper(name);
            if (!have.count(key)) {
                const auto it = files.find(key);
                have[key] = it != files.end();
                // Only the path is handed back, once per file; nothing is opened here, unlike for
                // the package.
                if (it != files.end()) media->push_back(MediaFile{name, it->second.string()});
            }
            // The blank separates the tag from what stands before it; a side with only a picture
            // starts with the tag itself.
            if (have[key]) html += std::string(html.empty() ? "" : " ") + "<" + tag + " src=\"" + Escaped(name) + "\">";
            else
                messages->push_back("card " + std::to_string(i + 1) + ": " + name +
                                    " is missing; the card keeps its text");
        }
        return html.empty() ? std::string("<br>") : html;
    };
    std::string text;
    for (int i = 0; i < int(card.Getlen()); i++) {
        Side front, back;
        SidesOfCard(i, &front, &back);
        text += side(i, front) + "\t" + side(i, back) + "\n";
    }
    return text;
}

}  // namespace cards
