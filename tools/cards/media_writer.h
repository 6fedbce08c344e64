// The converted media files written into a folder on a thread of their own: each file whole or not at
// all, in the order they came. Each is written beside its place as it comes and its memory freed; many
// are then put in place together, with one sync of the disk for them instead of one each.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "win16/kernel.h"

namespace cards {

// The bytes of converted files not yet written: the converter's workers wait while they pass the
// limit, so that memory holds about that much whatever the files' sizes and the cores' number.
class MediaBudget {
public:
    explicit MediaBudget(size_t limit) : limit_(limit) {}
    void Take(size_t bytes);
    void Give(size_t bytes);
    // Waits until the bytes held are below the limit or go() says to go on (checked under the lock;
    // call Wake after changing what it reads).
    void WaitForRoom(const std::function<bool()>& go);
    void Wake();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t held_ = 0;
    size_t limit_;
};

class MediaWriter {
public:
    // budget: given back each file's bytes once they are written (none: nothing is counted).
    explicit MediaWriter(const std::string& folder, MediaBudget* budget = nullptr);
    MediaWriter(const MediaWriter&) = delete;
    MediaWriter& operator=(const MediaWriter&) = delete;
    ~MediaWriter();

    // Queues the file (its bytes taken into the budget) for the writing thread; false with *error
    // when an earlier write failed.
    bool Add(const std::string& name, std::string bytes, std::string* error);
    // Writes what is queued, puts every file in place and waits for it; false with *error naming the
    // first file that could not be written.
    bool Flush(std::string* error);

private:
    void Run();                // the writing thread
    std::string PutInPlace();  // commits the files written and waiting, on the writing thread

    std::string folder_;
    MediaBudget* budget_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::string, std::string>> queue_;  // paths and bytes
    bool flush_ = false, stop_ = false;
    std::string error_;  // the first failure
    // The writing thread's own: files written beside their places, waiting to be put in them.
    std::vector<HOSTREPLACEMENT*> waiting_;
    std::vector<std::string> waiting_paths_;
    size_t waiting_bytes_ = 0;
    std::thread thread_;
};

}  // namespace cards
