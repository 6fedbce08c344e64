/*
 * Unpacks single zip entries chunk by chunk and gives up at the first chunk that passes a limit.
 * OpenEntry compares the size the directory claims with the cap and the budget left; Read and
 * ReadZstd then count the bytes that really come and take them off the budget with Spend. On
 * failure both leave the output empty and a sentence in *problem. The budget is the only shared
 * state, and mutex_ guards each look at it and each subtraction.
 */
#include "bounded_zip.h"

#include <zip.h>
#include <zstd.h>

#include <algorithm>

#include "input_limits.h"

namespace cards {

uint64_t BoundedZip::Budget() {
    std::lock_guard<std::mutex> lock(mutex_);
    return budget_;
}

// The subtraction stops at 0, since an unsigned budget would wrap round to a huge one: 100 left
// and 150 spent leave 0.
void BoundedZip::Spend(uint64_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    budget_ -= std::min(budget_, bytes);
}

// On success the caller owns the open file and must close it with zip_fclose. An entry whose
// directory record gives no size is treated as missing, because no limit could be checked against
// it.
zip_file_t* BoundedZip::OpenEntry(zip* z, const std::string& name, uint64_t cap, uint64_t* size, std::string* problem) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        *problem = "the package holds no " + name;
        return nullptr;
    }
    // With a cap of 1000 and 300 left in the budget the limit is 300, and the message names that
    // lower figure.
    const uint64_t limit = std::min(cap, Budget());
    if (st.size > limit) {
        *problem = name + " in the package is larger than " + SizeText(limit) + " (it says " + std::to_string(st.size) +
                   " bytes), the most cards unpacks";
        return nullptr;
    }
    zip_file_t* file = zip_fopen_index(z, st.index, 0);
    if (!file) *problem = name + " in the package cannot be read: " + zip_strerror(z);
    *size = st.size;
    return file;
}

bool BoundedZip::Read(zip* z, const std::string& name, uint64_t cap, std::string* bytes, std::string* problem) {
    bytes->clear();
    zip_stat_t st;
    zip_stat_init(&st);
    zip_file_t* file = OpenEntry(z, name, cap, &st.size, problem);
    if (!file) return false;
    // OpenEntry hands back only the size, and the packed size is needed as well. An entry of 100
    // packed bytes that claims a gigabyte gets at most 100 * 1032 + 65536 = 168736 bytes reserved.
    zip_stat(z, name.c_str(), 0, &st);
    // Read in chunks as the data comes, up to the size claimed: a false size allocates nothing. Room
    // is made ahead only for what the packed bytes can hold (deflate packs at most 1032 to 1).
    if (st.valid & ZIP_STAT_COMP_SIZE) bytes->reserve(size_t(std::min<uint64_t>(st.size, st.comp_size * 1032 + 65536)));
    char chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(file, chunk, sizeof chunk);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) break;
        // The right side is what the claimed size still leaves: with 100 claimed and 90 held, a
        // chunk of 20 passes the 10 left and the entry is damaged. The inner min keeps the
        // subtraction from wrapping.
        if (uint64_t(got) > st.size - std::min<uint64_t>(st.size, bytes->size())) {
            ok = false;  // more than the directory says
            break;
        }
        bytes->append(chunk, size_t(got));
    }
    const bool closed = zip_fclose(file) == 0;  // checks the CRC of what was read
    // Spent before the checks below, so a damaged entry costs the budget what it unpacked.
    Spend(bytes->size());
    if (!ok || !closed || bytes->size() != st.size) {
        *problem = name + " in the package is damaged";
        bytes->clear();
        return false;
    }
    return true;
}

bool BoundedZip::ReadZstd(zip* z, const std::string& name, uint64_t cap, uint64_t ratio, uint64_t floor, uint64_t max,
                          std::string* bytes, std::string* problem) {
    bytes->clear();
    uint64_t size = 0;
    zip_file_t* file = OpenEntry(z, name, cap, &size, problem);
    if (!file) return false;
    // With ratio 10, 1000 packed bytes, a floor of 50000 and a max of 1000000, the 10000 is raised
    // to 50000; a smaller budget would lower it again.
    const uint64_t limit = std::min({max, std::max(floor, ratio * size), Budget()});
    ZSTD_DStream* zs = ZSTD_createDStream();
    std::string in(64 * 1024, '\0'), out(ZSTD_DStreamOutSize(), '\0');
    bool ok = zs != nullptr, damaged = false, first = true;
    // Starting at 1 makes an empty entry, which never reaches the decoder, count as damaged.
    size_t left = 1;  // 0 once a frame is whole
    uint64_t read = 0;
    while (ok) {
        const zip_int64_t got = zip_fread(file, in.data(), in.size());
        if (got < 0 || uint64_t(got) > size - read) damaged = true;
        if (got <= 0 || damaged) break;
        read += uint64_t(got);
        // The frame's header stands at the start of the data, so only the first chunk is asked.
        // The size it gives decides the reservation alone; the limit is still checked on the real
        // output.
        if (first) {
            // Room made ahead for the size the frame says, if within the limit.
            const unsigned long long said = ZSTD_getFrameContentSize(in.data(), size_t(got));
            if (said != ZSTD_CONTENTSIZE_UNKNOWN && said != ZSTD_CONTENTSIZE_ERROR && said <= limit)
                bytes->reserve(size_t(said));
            first = false;
        }
        ZSTD_inBuffer input = {in.data(), size_t(got), 0};
        // The output is compared with the room left before it is appended, so bytes->size() never
        // passes limit and the subtraction cannot wrap.
        while (ok && !damaged && input.pos < input.size) {
            ZSTD_outBuffer output = {out.data(), out.size(), 0};
            left = ZSTD_decompressStream(zs, &output, &input);
            if (ZSTD_isError(left)) damaged = true;
            else if (output.pos > limit - bytes->size()) ok = false;
            else bytes->append(out.data(), output.pos);
        }
        // What the decoder still holds once the input is used up.
        while (ok && !damaged && left != 0) {
            ZSTD_outBuffer output = {out.data(), out.size(), 0};
            ZSTD_inBuffer none = {in.data(), 0, 0};
            left = ZSTD_decompressStream(zs, &output, &none);
            if (ZSTD_isError(left)) damaged = true;
            else if (output.pos > limit - bytes->size()) ok = false;
            else bytes->append(out.data(), output.pos);
            // No output without input means the decoder waits for the next chunk; going on would
            // loop for ever.
            if (output.pos == 0) break;
        }
    }
    ZSTD_freeDStream(zs);
    const bool closed = zip_fclose(file) == 0;
    Spend(bytes->size());
    if (!ok) {
        *problem = name + " in the package unpacks to more than " + SizeText(limit) +
                   " (the most cards unpacks: " + std::to_string(ratio) + " times its " + std::to_string(size) +
                   " bytes, at least " + SizeText(floor) + ", at most " + SizeText(max) + ")";
    } else if (damaged || !closed || read != size || left != 0) {
        *problem = name + " in the package is damaged";
        ok = false;
    }
    if (!ok) bytes->clear();
    return ok;
}

}  // namespace cards
