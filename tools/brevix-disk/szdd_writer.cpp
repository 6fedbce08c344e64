// The LZSS encoder of SZDD: greedy matches of 3 to 18 bytes found through hash chains over the last
// 4095 bytes. Flag bytes come first in each group of eight items, bit set for a literal byte.
#include "szdd_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace brevixdisk {
namespace {

const int kWindow = 4096;
const int kStart = kWindow - 16;  // the decoder's first write position
const int kMinMatch = 3;
const int kMaxMatch = 18;
const int kMaxDistance = kWindow - 1;
const int kHashBits = 15;
const int kMaxChain = 96;

uint32_t Hash(const unsigned char* p) {
    return ((uint32_t(p[0]) << 10) ^ (uint32_t(p[1]) << 5) ^ p[2]) & ((1u << kHashBits) - 1);
}

class Matcher {
public:
    explicit Matcher(const std::string& data)
        : data_(reinterpret_cast<const unsigned char*>(data.data())),
          size_(long(data.size())),
          head_(size_t(1) << kHashBits, -1),
          prev_(kWindow, -1) {}

    // Remembers position i as the start of a possible match.
    void Insert(long i) {
        if (i + kMinMatch > size_) return;
        uint32_t h = Hash(data_ + i);
        prev_[size_t(i % kWindow)] = head_[h];
        head_[h] = i;
    }

    // The longest earlier match for position i (length below kMinMatch: none).
    int Longest(long i, long* from) const {
        if (i + kMinMatch > size_) return 0;
        int limit = int(std::min<long>(kMaxMatch, size_ - i));
        int best = 0;
        long j = head_[Hash(data_ + i)];
        for (int chain = 0; j >= 0 && i - j <= kMaxDistance && chain < kMaxChain; ++chain) {
            int n = 0;
            while (n < limit && data_[j + n] == data_[i + n]) ++n;
            if (n > best) {
                best = n;
                *from = j;
                if (n == limit) break;
            }
            long next = prev_[size_t(j % kWindow)];
            if (next >= j) break;
            j = next;
        }
        return best;
    }

private:
    const unsigned char* data_;
    long size_;
    std::vector<long> head_;
    std::vector<long> prev_;
};

}  // namespace

std::string CompressSzdd(const std::string& data, char missing) {
    std::string out = {'S', 'Z', 'D', 'D', char(0x88), char(0xF0), char(0x27), char(0x33), 'A', missing};
    uint32_t length = uint32_t(data.size());
    for (int shift = 0; shift < 32; shift += 8) out += char((length >> shift) & 0xFF);

    Matcher matcher(data);
    long size = long(data.size());
    long i = 0;
    while (i < size) {
        size_t flags_at = out.size();
        unsigned char flags = 0;
        out += '\0';
        for (int bit = 0; bit < 8 && i < size; ++bit) {
            long from = 0;
            int n = matcher.Longest(i, &from);
            if (n >= kMinMatch) {
                int position = int((from + kStart) % kWindow);
                out += char(position & 0xFF);
                out += char(((position >> 4) & 0xF0) | (n - kMinMatch));
                for (int k = 0; k < n; ++k) matcher.Insert(i + k);
                i += n;
            } else {
                flags |= (unsigned char)(1u << bit);
                out += data[size_t(i)];
                matcher.Insert(i);
                ++i;
            }
        }
        out[flags_at] = char(flags);
    }
    return out;
}

std::string CompressedName(const std::string& name, char* missing) {
    *missing = 0;
    if (name.empty()) return name;
    std::string compressed = name;
    *missing = compressed.back();
    compressed.back() = '_';
    return compressed;
}

}  // namespace brevixdisk
