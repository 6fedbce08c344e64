/*
 * Add queues files from the caller's side, and one thread in Run takes them off, writes each
 * beside its place and commits them in groups through PutInPlace. Flush and the destructor wait
 * for that thread by way of the same mutex and condition. A MediaBudget counts the bytes in
 * memory: Add takes them and Run gives them back once a file is written. The first failure stays
 * in error_ and later calls report it.
 */
#include "media_writer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "win16/kernel.h"

namespace cards {

namespace {

// Files put in place together: few enough that their open files (two each) stay well within a
// process's share, and bytes enough that a sync of the disk is seldom.
const size_t kTogetherFiles = 128;
const size_t kTogetherBytes = 64 * 1024 * 1024;

}  // namespace

void MediaBudget::Take(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ += bytes;
}

// Clamped at zero: held_ is unsigned, and wrapping round would leave it huge and the waiters
// stuck.
void MediaBudget::Give(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ -= std::min(held_, bytes);
    changed_.notify_all();
}

// Only being below the limit is asked, not whether the next file fits, so the count can pass the
// limit. go() runs with mutex_ held and must not call the budget itself.
void MediaBudget::WaitForRoom(const std::function<bool()>& go) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return held_ < limit_ || go(); });
}

// Taking the lock keeps the notice from falling between a waiter's check of go() and its sleep.
void MediaBudget::Wake() {
    std::lock_guard<std::mutex> lock(mutex_);
    changed_.notify_all();
}

MediaWriter::MediaWriter(const std::string& folder, MediaBudget* budget)
    : folder_(folder.empty() ? "." : folder), budget_(budget), thread_([this] { Run(); }) {}

// Flush has to come before stop_: Run returns on stop_ without committing the files still waiting.
MediaWriter::~MediaWriter() {
    std::string ignored;
    Flush(&ignored);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        changed_.notify_all();
    }
    thread_.join();
}

std::string MediaWriter::PutInPlace() {
    std::vector<int> errors(waiting_.size());
    std::string error;
    if (!waiting_.empty() && CommitHostReplacements(waiting_.data(), int(waiting_.size()), errors.data()) != 0) {
        error = "cannot write " + waiting_paths_.front();
        for (size_t i = 0; i < errors.size(); i++) {
            if (!errors[i]) continue;
            error = "cannot write " + waiting_paths_[i] + ": " + std::strerror(errors[i]);
            break;
        }
    }
    waiting_.clear();
    waiting_paths_.clear();
    waiting_bytes_ = 0;
    return error;
}

void MediaWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queue_.empty() || flush_ || stop_; });
        std::string error;
        if (queue_.empty()) {
            if (stop_) return;
            lock.unlock();
            error = PutInPlace();
            lock.lock();
            if (error_.empty()) error_ = error;
            flush_ = false;
            changed_.notify_all();
            continue;
        }
        auto [path, bytes] = std::move(queue_.front());
        queue_.pop_front();
        // After a failure the queue is still drained, unwritten, so that the budget gets its bytes
        // back and no worker waits for ever.
        const bool failed = !error_.empty();
        lock.unlock();
        if (!failed) {
            int host_error = 0;
            HOSTREPLACEMENT* written = WriteHostReplacement(path.c_str(), bytes.data(), bytes.size(), &host_error);
            if (written) {
                waiting_.push_back(written);
                waiting_paths_.push_back(path);
                waiting_bytes_ += bytes.size();
            } else {
                error = "cannot write " + path + ": " + std::strerror(host_error);
            }
        }
        const size_t size = bytes.size();
        bytes = std::string();  // written beside its place: its memory goes before more is decoded
        if (budget_) budget_->Give(size);
        if (waiting_.size() >= kTogetherFiles || waiting_bytes_ >= kTogetherBytes) {
            const std::string late = PutInPlace();
            if (error.empty()) error = late;
        }
        lock.lock();
        if (error_.empty()) error_ = error;
    }
}

// The file is queued even when this returns false; the error belongs to an earlier one.
bool MediaWriter::Add(const std::string& name, std::string bytes, std::string* error) {
    if (budget_) budget_->Take(bytes.size());
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.emplace_back((std::filesystem::path(folder_) / name).string(), std::move(bytes));
    changed_.notify_all();
    *error = error_;
    return error_.empty();
}

bool MediaWriter::Flush(std::string* error) {
    std::unique_lock<std::mutex> lock(mutex_);
    flush_ = true;
    changed_.notify_all();
    // Run clears flush_ only after PutInPlace, so an empty queue alone does not end the wait.
    changed_.wait(lock, [this] { return queue_.empty() && !flush_; });
    *error = error_;
    return error_.empty();
}

}  // namespace cards
