// The entries of a zip read against their real sizes: never more than a cap for the entry and a
// budget for the whole zip, whatever size its directory claims, so that a few bytes claiming
// gigabytes allocate nothing of the kind. Several threads may read at once, each through a zip
// handle of its own; the budget is theirs together.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

struct zip;
struct zip_file;

namespace cards {

class BoundedZip {
public:
    // budget: all the bytes that may be unpacked from the zip together.
    explicit BoundedZip(uint64_t budget) : budget_(budget) {}

    // The entry of that name, at most cap bytes; false with *problem ("the package holds no X",
    // "X in the package is larger than ...", "X in the package is damaged").
    bool Read(zip* z, const std::string& name, uint64_t cap, std::string* bytes, std::string* problem);

    // The zstd-compressed entry of that name unpacked as it is read, the packed bytes at most cap and
    // the unpacked ones at most ratio times as many (at least floor, at most max). Its problem says
    // which limit the entry passed.
    bool ReadZstd(zip* z, const std::string& name, uint64_t cap, uint64_t ratio, uint64_t floor, uint64_t max,
                  std::string* bytes, std::string* problem);

private:
    // Opens the entry, checked against cap; nullptr with *problem.
    zip_file* OpenEntry(zip* z, const std::string& name, uint64_t cap, uint64_t* size, std::string* problem);

    uint64_t Budget();
    void Spend(uint64_t bytes);

    std::mutex mutex_;
    uint64_t budget_;
};

}  // namespace cards
