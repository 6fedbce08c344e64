// The entries of a zip read against their real sizes: never more than a cap for the entry and a
// budget for the whole zip, whatever size its directory claims, so that a few bytes claiming
// gigabytes allocate nothing of the kind.
#pragma once

#include <cstdint>
#include <string>

struct zip;

namespace cards {

class BoundedZip {
public:
    // budget: all the bytes that may be unpacked from the zip together.
    explicit BoundedZip(uint64_t budget) : budget_(budget) {}

    // The entry of that name, at most cap bytes; false with *problem ("the package holds no X",
    // "X in the package is larger than ...", "X in the package is damaged").
    bool Read(zip* z, const std::string& name, uint64_t cap, std::string* bytes, std::string* problem);

private:
    uint64_t budget_;
};

}  // namespace cards
