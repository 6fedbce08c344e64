#include "media_writer.h"

#include <cstring>
#include <filesystem>

#include "win16/kernel.h"

namespace cards {

namespace {

// A batch: few enough files that their open temporaries stay well within a process's share, and
// few enough bytes that holding them costs little.
const size_t kBatchFiles = 128;
const size_t kBatchBytes = 8 * 1024 * 1024;

}  // namespace

MediaWriter::~MediaWriter() {
    std::string ignored;
    Flush(&ignored);
}

std::string MediaWriter::Write(const Batch& batch) {
    std::vector<const char*> paths;
    std::vector<const void*> data;
    std::vector<size_t> sizes;
    for (const auto& [path, bytes] : batch) {
        paths.push_back(path.c_str());
        data.push_back(bytes.data());
        sizes.push_back(bytes.size());
    }
    std::vector<int> errors(batch.size());
    if (batch.empty() ||
        ReplaceHostFilesWith(paths.data(), data.data(), sizes.data(), int(batch.size()), errors.data()) == 0)
        return "";
    for (size_t i = 0; i < errors.size(); i++)
        if (errors[i]) return "cannot write " + batch[i].first + ": " + std::strerror(errors[i]);
    return "cannot write " + batch.front().first;
}

void MediaWriter::Hand() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    if (thread_.joinable()) thread_.join();
    handed_ = std::move(queued_);
    queued_.clear();
    queued_bytes_ = 0;
    busy_ = true;
    thread_ = std::thread([this] {
        const std::string error = Write(handed_);
        std::lock_guard<std::mutex> done(mutex_);
        if (error_.empty()) error_ = error;
        handed_.clear();
        busy_ = false;
        changed_.notify_all();
    });
}

bool MediaWriter::Add(const std::string& name, const std::string& bytes, std::string* error) {
    queued_.emplace_back((std::filesystem::path(folder_) / name).string(), bytes);
    queued_bytes_ += bytes.size();
    if (queued_.size() >= kBatchFiles || queued_bytes_ >= kBatchBytes) Hand();
    std::lock_guard<std::mutex> lock(mutex_);
    *error = error_;
    return error_.empty();
}

bool MediaWriter::Flush(std::string* error) {
    if (!queued_.empty()) Hand();
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    if (thread_.joinable()) thread_.join();
    *error = error_;
    return error_.empty();
}

}  // namespace cards
