// Fuzz target of the card list reader: the input becomes a file that ReadCardFile reads through the
// reopen record, as File Open leaves it. Afterwards the list must be consistent (at most 668 records,
// each addressable), and a list that was read must write back to the same card bytes.
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "drilloc.h"
#include "drillof.h"
#include "drillog.h"
#include "fuzz_prefix.h"

namespace {
FILE_CLASS input;
FILE_CLASS output;
std::string work;  // host path of C:\WORK
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    work = MakeFuzzPrefix("cards");
    if (work.empty()) return 1;
    if (OpenFile("C:\\WORK\\FUZZ.CRD", &input.of, OF_PARSE) != 0 ||
        OpenFile("C:\\WORK\\BACK.CRD", &output.of, OF_PARSE) != 0)
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream file(work + "/FUZZ.CRD", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const int result = ReadCardFile(&input);
    if (card.Getlen() > CARDFILE_MAXCARDS || input.IsOpen()) abort();
    card.LockUp();
    unsigned sum = 0;
    for (int16_t i = 0; i < int16_t(card.Getlen()); i++) {
        const char* record = card.Getp_struct(i);
        if (!record) abort();
        for (size_t k = 0; k < sizeof(CARD_CLASS::CARD_STRUCT); k++) sum += unsigned(record[k]);
    }
    card.LockDown();
    if (result == CARDFILE_DONE) {
        const size_t cards = size_t(card.Getlen()) * sizeof(CARD_CLASS::CARD_STRUCT);
        if (WriteCardFile(&output) != CARDFILE_DONE) abort();
        std::ifstream back(work + "/BACK.CRD", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
        if (bytes.size() != CARDFILE_HEADER + cards ||
            std::memcmp(bytes.data() + CARDFILE_HEADER, data + CARDFILE_HEADER, cards) != 0)
            abort();
    }
    __asm__ volatile("" : : "r"(sum));  // every byte of every record was read, and the sum is kept
    return 0;
}
