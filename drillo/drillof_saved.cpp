// Whether the card list changed since it was last read or written: the bytes its file would hold now
// are compared with the bytes it held then, so a change taken back, or an edit that leaves every
// field as it was, is no change.
#include "drillof.h"

#include <cstring>
#include <vector>

#include "drilloc.h"

namespace {

std::vector<BYTE> saved;  // the file's bytes when the list was last read, written or made new

std::vector<BYTE> FileImage() {
    const WORD n = card.Getlen();
    const DWORD block = DWORD(n) * sizeof(CARD_CLASS::CARD_STRUCT);
    std::vector<BYTE> image(CARDFILE_HEADER + block);
    CardFileHeader(global, image.data(), n);
    if (n) {
        card.LockUp();
        std::memcpy(image.data() + CARDFILE_HEADER, card.Getp_mem(), block);
        card.LockDown();
    }
    return image;
}

}  // namespace

void KeepCardListAsSaved() { saved = FileImage(); }

BOOL CardListChanged() { return FileImage() != saved; }
