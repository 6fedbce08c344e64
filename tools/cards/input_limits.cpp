#include "input_limits.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>

namespace cards {

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISSOCK(mode)) return "a socket";
    return "no regular file";
}

// Appends a chunk, keeping to the limits; false with *error when one is passed.
class BoundedText {
public:
    BoundedText(const std::string& name, uint64_t limit, uint64_t max_line, uint64_t zip_limit, std::string* data,
                std::string* error)
        : name_(name), limit_(limit), max_line_(max_line), zip_limit_(zip_limit), data_(data), error_(error) {}

    bool Add(const char* chunk, size_t n) {
        if (zip_limit_ && data_->size() < 4 && data_->size() + n >= 4 &&
            (*data_ + std::string(chunk, 4 - data_->size())).compare(0, 4, "PK\x03\x04") == 0) {
            limit_ = zip_limit_;
            max_line_ = 0;
        }
        if (n > limit_ - data_->size()) {
            *error_ = name_ + " is larger than " + SizeText(limit_) + ", the most cards reads of it";
            return false;
        }
        if (max_line_) {
            for (size_t i = 0; i < n; i++) {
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

}  // namespace

std::string SizeText(uint64_t bytes) {
    char text[32];
    if (bytes >= 1024 * kMiB && bytes % (1024 * kMiB) == 0) std::snprintf(text, sizeof text, "%llu GiB", (unsigned long long)(bytes / (1024 * kMiB)));
    else if (bytes >= kMiB && bytes % kMiB == 0) std::snprintf(text, sizeof text, "%llu MiB", (unsigned long long)(bytes / kMiB));
    else std::snprintf(text, sizeof text, "%llu bytes", (unsigned long long)bytes);
    return text;
}

bool ReadInput(const std::string& path, std::istream& in, uint64_t limit, uint64_t max_line, std::string* data,
               std::string* error, uint64_t zip_limit) {
    data->clear();
    char chunk[64 * 1024];
    if (path == "-") {
        BoundedText text("the standard input", limit, max_line, zip_limit, data, error);
        while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
            if (!text.Add(chunk, size_t(in.gcount()))) return false;
        if (in.bad()) {
            *error = "cannot read the standard input";
            return false;
        }
        return true;
    }
    // Opened without waiting (a FIFO's open would wait for a writer), then its kind checked on the
    // very file opened.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = path + " is " + (fstat(fd, &st) == 0 ? KindOf(st.st_mode) : "no regular file") +
                 ", not a file cards reads";
        close(fd);
        return false;
    }
    if (uint64_t(st.st_size) > std::max(limit, zip_limit)) {
        *error = path + " is larger than " + SizeText(std::max(limit, zip_limit)) + ", the most cards reads of it";
        close(fd);
        return false;
    }
    BoundedText text(path, limit, max_line, zip_limit, data, error);
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            *error = "cannot read " + path + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        if (got == 0) break;
        if (!text.Add(chunk, size_t(got))) {
            close(fd);
            return false;
        }
    }
    close(fd);
    return true;
}

}  // namespace cards
