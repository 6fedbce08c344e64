// The card list in hand (card) written for Anki: as a package with the cards' bitmaps and waves as
// its media, or as Anki's plain text with its header lines. A note's side holds the side's text as
// HTML, then <img src="BITMAP"> and [sound:WAVE].
#pragma once

#include <string>
#include <vector>

namespace cards {

// folder: where the card list's bitmaps and waves are (its own folder). A file that is missing or
// cannot be read is told in messages with its card's number; the note keeps its text.
bool AnkiPackageOfCards(const std::string& folder, const std::string& deck, std::string* package,
                        std::vector<std::string>* messages, std::string* error);

std::string AnkiTextOfCards(const std::string& deck);

struct MediaFile {
    std::string name;  // as the card names it
    std::string path;  // where it is
};

// The card list as the tab-separated text Mnemosyne's importer reads as front-to-back cards: two
// columns of HTML, no header row, the media as <img src> and <audio src> of the files in media,
// which must lie beside the text.
std::string MnemosyneTextOfCards(const std::string& folder, std::vector<MediaFile>* media,
                                 std::vector<std::string>* messages);

}  // namespace cards
