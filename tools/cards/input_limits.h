// The limits on what cards reads, so that no input (a hostile package, a FIFO, a link to /dev/zero, a
// file of one endless line) can hang the tool or fill the memory, and the bounded reads that keep them.
// Each refusal says which limit the input passed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace cards {

const uint64_t kMiB = 1024 * 1024;
// A whole input file: a package with its media, or a card list, CSV or text file.
const uint64_t kMaxPackageFile = 4096 * kMiB;
const uint64_t kMaxTextFile = 256 * kMiB;
const uint64_t kMaxCardFile = 16 * kMiB;
// The longest line of a text input (a row of CSV or TSV, a Mnemosyne line).
const uint64_t kMaxLine = 1 * kMiB;
// A package's collection once unpacked, and each of its media files.
const uint64_t kMaxCollection = 1024 * kMiB;
const uint64_t kMaxMediaFile = 64 * kMiB;
// All the bytes unpacked from one package together.
const uint64_t kMaxPackageUnpacked = 8192 * kMiB;
// A zstd-compressed collection unpacks to at most this many times its size (or kMinBombFloor):
// SQLite pages compress a few times, never a thousandfold as a bomb's zeros do.
const uint64_t kMaxZstdRatio = 100;
const uint64_t kMinBombFloor = 64 * kMiB;
// SQLite's own memory beside the collection's bytes, and its time for our queries.
const uint64_t kSqliteHeap = 256 * kMiB;
const int kSqliteSeconds = 30;
// The media list: how many files, and how long a name.
const uint64_t kMaxMediaEntries = 1000000;
const uint64_t kMaxMediaName = 1024;

// Reads the file at path whole ("-": in), at most limit bytes; with max_line, no line longer than
// that. With zip_limit, an input that begins as a zip does (a package) may have zip_limit bytes and
// lines of any length. False with *error naming the file and the limit passed; a path that is no
// regular file (a FIFO, a device, a folder) is refused by its kind before anything is read from it.
bool ReadInput(const std::string& path, std::istream& in, uint64_t limit, uint64_t max_line, std::string* data,
               std::string* error, uint64_t zip_limit = 0);

// Whether path is a regular file of at most limit bytes that begins as a zip does; false with
// *error when it is no regular file or larger, or cannot be read (an input that is no zip gives true
// and *zip false).
bool CheckZipFile(const std::string& path, uint64_t limit, bool* zip, std::string* error);

// "64 MiB", "1.5 GiB": a size for the messages.
std::string SizeText(uint64_t bytes);

}  // namespace cards
