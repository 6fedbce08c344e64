// Mnemosyne 2's .cards export read: a zip holding cards.xml (its log of facts, each with its fields,
// and of cards, each a view of a fact) and the media files by their names.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "bounded_zip.h"
#include "input_limits.h"
#include "table_text.h"

struct zip;

namespace cards {

class MnemosyneCards {
public:
    MnemosyneCards() = default;
    MnemosyneCards(const MnemosyneCards&) = delete;
    MnemosyneCards& operator=(const MnemosyneCards&) = delete;
    ~MnemosyneCards();

    // Whether bytes are a zip holding cards.xml.
    static bool Is(const std::string& bytes);
    static bool IsFile(const std::string& path);

    // Reads the cards as rows of front and back (the line: the card's place in the file), in the
    // order of the file; false with *error. The bytes must outlive this.
    bool Open(const std::string& bytes, std::string* error);

    const std::vector<std::vector<Field>>& rows() const { return rows_; }
    int cards() const { return cards_; }
    const std::vector<std::string>& messages() const { return messages_; }  // why cards were skipped
    int skipped() const { return skipped_; }

    // The bytes of the media file of that name; false with *problem.
    bool Media(const std::string& name, std::string* bytes, std::string* problem);

private:
    zip* zip_ = nullptr;
    BoundedZip entries_{kMaxPackageUnpacked};
    std::vector<std::vector<Field>> rows_;
    std::vector<std::string> messages_;
    int cards_ = 0, skipped_ = 0;
    std::mutex media_mutex_;  // one reader of the zip at a time
};

}  // namespace cards
