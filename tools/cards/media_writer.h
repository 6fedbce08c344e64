// The converted media files written into a folder a batch at a time: each file whole or not at all,
// in the order they came, with one sync of the disk for a batch instead of one for each file. A batch
// is written on a thread of its own while the next one is made; one batch at most waits.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace cards {

class MediaWriter {
public:
    explicit MediaWriter(const std::string& folder) : folder_(folder.empty() ? "." : folder) {}
    MediaWriter(const MediaWriter&) = delete;
    MediaWriter& operator=(const MediaWriter&) = delete;
    ~MediaWriter();

    // Queues the file, handing the batch to the writing thread once it is large; false with *error
    // when an earlier write failed.
    bool Add(const std::string& name, const std::string& bytes, std::string* error);
    // Writes what is queued and waits for every write; false with *error naming the first file that
    // could not be written.
    bool Flush(std::string* error);

private:
    using Batch = std::vector<std::pair<std::string, std::string>>;  // paths and bytes
    void Hand();  // gives queued_ to the thread, once the batch before it is written
    static std::string Write(const Batch& batch);

    std::string folder_;
    Batch queued_;
    size_t queued_bytes_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Batch handed_;
    bool busy_ = false;
    std::string error_;  // the first failure
};

}  // namespace cards
