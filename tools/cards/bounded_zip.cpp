#include "bounded_zip.h"

#include <zip.h>

#include <algorithm>

#include "input_limits.h"

namespace cards {

bool BoundedZip::Read(zip* z, const std::string& name, uint64_t cap, std::string* bytes, std::string* problem) {
    bytes->clear();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        *problem = "the package holds no " + name;
        return false;
    }
    const uint64_t limit = std::min(cap, budget_);
    if (st.size > limit) {
        *problem = name + " in the package is larger than " + SizeText(limit) + " (it says " +
                   std::to_string(st.size) + " bytes), the most cards unpacks";
        return false;
    }
    zip_file_t* file = zip_fopen_index(z, st.index, 0);
    if (!file) {
        *problem = name + " in the package cannot be read: " + zip_strerror(z);
        return false;
    }
    // Read in chunks as the data comes, up to the size claimed: a false size allocates nothing.
    char chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) break;
        if (uint64_t(got) > st.size - std::min<uint64_t>(st.size, bytes->size())) {
            ok = false;  // more than the directory says
            break;
        }
        bytes->append(chunk, size_t(got));
    }
    const bool closed = zip_fclose(file) == 0;  // checks the CRC of what was read
    budget_ -= std::min<uint64_t>(budget_, bytes->size());
    if (!ok || !closed || bytes->size() != st.size) {
        *problem = name + " in the package is damaged";
        bytes->clear();
        return false;
    }
    return true;
}

}  // namespace cards
