// The card list file's layout: the header words and their checks. It needs neither windows nor
// files, so a tool can lay out the same bytes.
#include "drillof.h"

#include "drilloc.h"

namespace {

const DWORD kCardSize = sizeof(CARD_CLASS::CARD_STRUCT);

WORD WordAt(const BYTE* at) { return WORD(at[0] | (at[1] << 8)); }

void PutWord(BYTE* at, WORD value) {
    at[0] = BYTE(value & 0xFF);
    at[1] = BYTE(value >> 8);
}

// The settings in file order, as 8-bit values; setup.cards, a whole word, comes before them.
BYTE* SettingBytes(GLOBAL_CLASS* g, int i) {
    BYTE* settings[8] = {&g->all,
                         &g->setup.simple,
                         &g->setup.dfrontcolor,
                         &g->setup.frontflag,
                         &g->setup.dbackcolor,
                         &g->setup.backflag,
                         &g->setup.vertical,
                         &g->setup.buttons};
    return settings[i];
}

}  // namespace

void CardFileHeader(GLOBAL_CLASS& settings, BYTE header[CARDFILE_HEADER], WORD n) {
    PutWord(header, CARDFILE_TYPE);
    PutWord(header + 2, CARDFILE_VERSION);
    PutWord(header + 4, WORD(settings.setup.cards));
    for (int i = 0; i < 8; i++) PutWord(header + 6 + 2 * i, *SettingBytes(&settings, i));
    PutWord(header + 22, n);
}

int CardFileProblem(const BYTE* header, DWORD size, WORD* n) {
    if (size < CARDFILE_HEADER || WordAt(header) != CARDFILE_TYPE) return CARDFILE_NOTYPE;
    const WORD count = WordAt(header + 22);
    if (count > CARDFILE_MAXCARDS) return CARDFILE_TOOMANY;
    if (size - CARDFILE_HEADER < DWORD(count) * kCardSize) return CARDFILE_SHORT;
    *n = count;
    return CARDFILE_FITS;
}

void CardFileSettings(GLOBAL_CLASS* settings, const BYTE header[CARDFILE_HEADER]) {
    // The version word decides nothing.
    settings->setup.cards = int16_t(WordAt(header + 4));
    for (int i = 0; i < 8; i++) *SettingBytes(settings, i) = BYTE(WordAt(header + 6 + 2 * i) & 0xFF);
}
