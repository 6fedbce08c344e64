/*
 * Reads input files and standard input into memory under limits on total size and line length. For
 * a path, CheckKindAndSize first looks at the file without opening it; then the content goes chunk
 * by chunk through BoundedText, which counts what really arrives. That second count is the only
 * one for standard input, and it also covers a file that grows after the check. Text that turns
 * out to be a zip is held to a limit of its own.
 */
#include "input_limits.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>

namespace cards {

namespace {

const char* KindOf(std::filesystem::file_type type) {
    switch (type) {
    case std::filesystem::file_type::fifo: return "a FIFO";
    case std::filesystem::file_type::character: return "a character device";
    case std::filesystem::file_type::block: return "a block device";
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::socket: return "a socket";
    default: return "no regular file";
    }
}

// Appends a chunk, keeping to the limits; false with *error when one is passed.
class BoundedText {
public:
    BoundedText(const std::string& name, uint64_t limit, uint64_t max_line, uint64_t zip_limit, std::string* data,
                std::string* error)
        : name_(name), limit_(limit), max_line_(max_line), zip_limit_(zip_limit), data_(data), error_(error) {}

    bool Add(const char* chunk, size_t n) {
        // Decides once, when the fourth byte arrives, even if the first four come in several
        // chunks: with 2 bytes held, 2 of this chunk complete the signature. A zip_limit of 0
        // turns the test off.
        if (zip_limit_ && data_->size() < 4 && data_->size() + n >= 4 &&
            (*data_ + std::string(chunk, 4 - data_->size())).compare(0, 4, "PK\x03\x04") == 0) {
            limit_ = zip_limit_;
            // Zip data is binary, so the distance between its LF bytes means nothing.
            max_line_ = 0;
        }
        // Compared by subtraction, as the sum of size and n could overflow; the data held never
        // exceeds the limit, so the difference does not wrap.
        if (n > limit_ - data_->size()) {
            *error_ = name_ + " is larger than " + SizeText(limit_) + ", the most cards reads of it";
            return false;
        }
        if (max_line_) {
            for (size_t i = 0; i < n; i++) {
                // line_ runs on across chunks, so a line split between two reads is measured
                // whole. With a limit of 5, five characters and an LF pass and a sixth character
                // fails. A CR counts as a character.
                line_ = chunk[i] == '\n' ? 0 : line_ + 1;
                if (line_ > max_line_) {
                    *error_ = name_ + ": line " + std::to_string(lines_ + 1) + " is longer than " +
                              SizeText(max_line_) + ", the longest line cards reads";
                    return false;
                }
                lines_ += chunk[i] == '\n';
            }
        }
        data_->append(chunk, n);
        return true;
    }

private:
    std::string name_;
    uint64_t limit_, max_line_, zip_limit_, line_ = 0, lines_ = 0;
    std::string* data_;
    std::string* error_;
};

// The kind is asked before the file is opened: opening a FIFO would wait for a writer.
bool CheckKindAndSize(const std::string& path, uint64_t limit, std::string* error) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Covers a path that does not exist, so the kind below is that of a real entry.
    if (ec) {
        *error = "cannot read " + path + ": " + ec.message();
        return false;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        *error = path + " is " + KindOf(status.type()) + ", not a file cards reads";
        return false;
    }
    const uint64_t size = std::filesystem::file_size(path, ec);
    // A size that cannot be had is no error here; the reader still counts the bytes.
    if (!ec && size > limit) {
        *error = path + " is larger than " + SizeText(limit) + ", the most cards reads of it";
        return false;
    }
    return true;
}

}  // namespace

bool CheckZipFile(const std::string& path, uint64_t limit, bool* zip, std::string* error) {
    *zip = false;
    if (!CheckKindAndSize(path, limit, error)) return false;
    std::ifstream file(path, std::ios::binary);
    char magic[4] = {};
    // A file shorter than 4 bytes ends in eof and is simply no zip; a failure without eof means it
    // could not be opened or read.
    if (!file.read(magic, 4) && !file.eof()) {
        *error = "cannot read " + path;
        return false;
    }
    *zip = file.gcount() == 4 && std::memcmp(magic, "PK\x03\x04", 4) == 0;
    return true;
}

// Uses the largest unit that divides the value evenly, so the text is exact: 2048 MiB gives "2
// GiB", 1536 MiB stays "1536 MiB", and one byte more is told in bytes.
std::string SizeText(uint64_t bytes) {
    char text[32];
    if (bytes >= 1024 * kMiB && bytes % (1024 * kMiB) == 0)
        std::snprintf(text, sizeof text, "%llu GiB", (unsigned long long)(bytes / (1024 * kMiB)));
    else if (bytes >= kMiB && bytes % kMiB == 0)
        std::snprintf(text, sizeof text, "%llu MiB", (unsigned long long)(bytes / kMiB));
    else std::snprintf(text, sizeof text, "%llu bytes", (unsigned long long)bytes);
    return text;
}

// On false, data may hold the part read before the failure, so callers should use it only on true.
bool ReadInput(const std::string& path, std::istream& in, uint64_t limit, uint64_t max_line, std::string* data,
               std::string* error, uint64_t zip_limit) {
    data->clear();
    char chunk[64 * 1024];
    if (path == "-") {
        BoundedText text("the standard input", limit, max_line, zip_limit, data, error);
        // The last, short read fails but still delivers bytes, hence the test of gcount; the read
        // after it delivers none and ends the loop.
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
            if (!text.Add(chunk, size_t(in.gcount()))) return false;
        if (in.bad()) {
            *error = "cannot read the standard input";
            return false;
        }
        return true;
    }
    // Whether the file is a zip is not known yet, so the larger limit applies here; BoundedText
    // then enforces the one that fits the content.
    if (!CheckKindAndSize(path, std::max(limit, zip_limit), error)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    BoundedText text(path, limit, max_line, zip_limit, data, error);
    while (file.read(chunk, sizeof chunk) || file.gcount() > 0)
        if (!text.Add(chunk, size_t(file.gcount()))) return false;
    // Reaching the end sets eof and fail, so only bad tells a real read error.
    if (file.bad()) {
        *error = "cannot read " + path;
        return false;
    }
    return true;
}

}  // namespace cards
