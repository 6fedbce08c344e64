#include "package_media_list.h"

namespace cards {

namespace {

// Reads one base-128 varint at *at; false past the end or when it is longer than ten bytes.
bool Varint(const std::string& s, size_t* at, uint64_t* value) {
    *value = 0;
    for (int shift = 0; shift < 70; shift += 7) {
        if (*at >= s.size()) return false;
        const uint8_t b = uint8_t(s[(*at)++]);
        *value |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

// One field of a message: its number, its wire type and, for the length-delimited kind, its bytes;
// fixed-width fields are stepped over.
struct FieldValue {
    uint64_t number = 0, wire = 0, varint = 0;
    std::string bytes;
};

bool NextField(const std::string& s, size_t* at, FieldValue* f) {
    uint64_t key;
    if (!Varint(s, at, &key)) return false;
    f->number = key >> 3;
    f->wire = key & 7;
    switch (f->wire) {
    case 0: return Varint(s, at, &f->varint);
    case 1:
    case 5: {
        const size_t width = f->wire == 1 ? 8 : 4;
        if (s.size() - *at < width) return false;
        *at += width;
        return true;
    }
    case 2: {
        uint64_t n;
        if (!Varint(s, at, &n) || n > s.size() - *at) return false;
        f->bytes = s.substr(*at, size_t(n));
        *at += size_t(n);
        return true;
    }
    default: return false;  // groups (3, 4) are not used by these messages
    }
}

}  // namespace

bool ReadPackageVersion(const std::string& bytes, uint64_t* version) {
    *version = 0;
    FieldValue f;
    for (size_t at = 0; at < bytes.size();) {
        if (!NextField(bytes, &at, &f)) return false;
        if (f.number == 1 && f.wire == 0) *version = f.varint;
    }
    return true;
}

bool ReadMediaEntries(const std::string& bytes, std::map<std::string, std::string>* files) {
    files->clear();
    FieldValue entry;
    for (size_t at = 0, index = 0; at < bytes.size(); index++) {
        if (!NextField(bytes, &at, &entry)) return false;
        if (entry.number != 1 || entry.wire != 2) continue;
        std::string name, zip_name = std::to_string(index);
        FieldValue f;
        for (size_t p = 0; p < entry.bytes.size();) {
            if (!NextField(entry.bytes, &p, &f)) return false;
            if (f.number == 1 && f.wire == 2) name = f.bytes;
            if (f.number == 255 && f.wire == 0) zip_name = std::to_string(f.varint);
        }
        if (!name.empty()) files->emplace(name, zip_name);
    }
    return true;
}

bool NotetypeIsCloze(const std::string& config) {
    FieldValue f;
    for (size_t at = 0; at < config.size();) {
        if (!NextField(config, &at, &f)) return false;
        if (f.number == 1 && f.wire == 0) return f.varint == 1;
    }
    return false;
}

}  // namespace cards
