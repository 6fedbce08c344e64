// The media of a note's side: the first picture (<img src="...">) and the first sound ([sound:...])
// it names, and the converter that makes them the card's BMP and WAV files under 8.3 names.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "media_writer.h"

namespace cards {

struct SideMedia {
    std::string picture, sound;  // the names as the note gives them, "" for none
    std::string text;            // the side's HTML without its [sound:...] tags
};

SideMedia MediaOfSide(const std::string& html);
// Every picture (<img src>) and every sound ([sound:...], and Mnemosyne's <audio src>) html names, in order.
std::vector<std::string> PicturesOf(const std::string& html);
std::vector<std::string> SoundsOf(const std::string& html);

// Gives the bytes of a media file by the name a note uses; false with *problem. Called from several
// threads at once.
using FetchMedia = std::function<bool(const std::string& name, std::string* bytes, std::string* problem)>;
// Writes a converted file of that name into the folder (taking its bytes); false with *error.
using WriteMedia = std::function<bool(const std::string& name, std::string bytes, std::string* error)>;

// The bytes converted or being converted (1 MiB a job) and not yet written: room for a job on each
// of 16 cores, the writer freeing each file as soon as it is written beside its place.
const size_t kMediaBytesInFlight = 16 * 1024 * 1024;

class MediaConverter {
public:
    // folder: where write puts the files (the card list's folder; "" for the current one). Each file
    // is written as soon as it is named. budget: the bytes converted ahead and not yet written (the
    // writer gives them back); none: the converter's own, of kMediaBytesInFlight.
    MediaConverter(const std::string& folder, FetchMedia fetch, WriteMedia write, MediaBudget* budget = nullptr);
    MediaConverter(const MediaConverter&) = delete;
    MediaConverter& operator=(const MediaConverter&) = delete;
    ~MediaConverter();

    // The 8.3 name of the converted file, the same for each use of the same source; "" with
    // *problem when the source is missing or cannot be decoded.
    std::string Picture(const std::string& source, std::string* problem);
    std::string Sound(const std::string& source, std::string* problem);

    // Converts these sources (true: a picture) ahead, on jobs threads at once (0: one for each core),
    // in their order and no further ahead than the budget lets, so that Picture and Sound then only
    // wait for them, name them and write them, in the order they are asked for: the files and their
    // names are the same as one thread's. Fetch is called from those threads.
    void Prepare(const std::vector<std::pair<std::string, bool>>& sources);
    void set_jobs(int jobs) { jobs_ = jobs; }

    // How many sources were converted; why a file could not be written ("" when all were).
    int converted() const { return converted_; }
    const std::string& write_error() const { return write_error_; }
    void set_write_error(const std::string& error) { write_error_ = error; }

private:
    struct Job {
        std::string key, converted, problem;
        bool picture = false, ok = true, done = false;
    };
    std::string Convert(const std::string& source, bool picture, std::string* problem);
    std::string NameFor(const std::string& source, const std::string& extension, std::string bytes);
    void Work();           // a worker: takes the jobs in order while the budget has room
    void Await(size_t i);  // waits for job i, letting the workers past the budget up to it
    void Finish();         // lets the workers do every job left and waits for them

    MediaBudget own_budget_{kMediaBytesInFlight};
    MediaBudget* budget_;
    std::deque<Job> queue_;                 // a deque: a job stays where it is as jobs are added
    std::map<std::string, size_t> job_of_;  // a key not yet taken, to its job
    std::vector<std::thread> workers_;
    std::mutex jobs_mutex_;
    std::condition_variable job_done_;
    std::atomic<size_t> next_{0};    // the next job a worker takes
    std::atomic<size_t> wanted_{0};  // the job Convert waits for, taken past the budget
    size_t end_ = 0;                 // the jobs the workers may take
    std::atomic<bool> stop_{false};

    std::string folder_;
    FetchMedia fetch_;
    WriteMedia write_;
    std::string write_error_;
    std::map<std::string, std::string> done_;      // "p:" or "s:" and the source, to its name
    std::map<std::string, std::string> problems_;  // the same, to why it failed
    std::set<std::string> taken_;                  // names in upper case, in this run
    std::map<std::string, std::string> existing_;  // upper-case names of the folder's files, to their names
    int converted_ = 0;
    int jobs_ = 0;
};

}  // namespace cards
