/*
 * Finds the pictures and sounds that note HTML refers to, and converts them to BMP and WAV files
 * under short names. Prepare queues sources and starts workers that fetch and convert ahead of
 * need; Picture and Sound then collect a result through Convert, or do the work themselves for a
 * source not prepared. NameFor picks the name and passes the bytes to write_. The budget holds the
 * workers back while converted files wait to be collected or written. The maps of names and
 * problems have no lock, so Prepare, Picture and Sound belong to one calling thread.
 */
#include "note_media.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "picture_convert.h"
#include "sound_convert.h"

namespace cards {

namespace {

// What a job holds while it converts: about a picture of 640x480.
const size_t kJobGuess = 1024 * 1024;

std::string Upper(std::string s) {
    for (char& c : s) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s;
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

// The values of the src attribute of every tag of that name (lower case: "<img"), in order. Quotes may
// be double, single or none; the percent-escapes of a URL are not decoded, as note fields hold plain
// names.
std::vector<std::string> SourcesOf(const std::string& html, const std::string& tag_name) {
    std::vector<std::string> sources;
    // Lower keeps the length, so places found in the lower-case copy hold in html too, and the
    // value can be cut from there with its own capitals.
    const std::string lower = Lower(html);
    for (size_t at = lower.find(tag_name); at != std::string::npos; at = lower.find(tag_name, at + tag_name.size())) {
        // A tag that is never closed runs to the end of the text.
        const size_t end = lower.find('>', at);
        const std::string tag = lower.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (tag.size() > tag_name.size() && tag[tag_name.size()] != ' ' && tag[tag_name.size()] != '\t' &&
            tag[tag_name.size()] != '\n')
            continue;  // <imgx>, <audiofoo>
        for (size_t src = tag.find("src"); src != std::string::npos; src = tag.find("src", src + 3)) {
            // The place before is inside the tag, as the tag begins with tag_name. Asking for
            // white space there passes over names such as data-src.
            const char before = tag[src - 1];
            if (before != ' ' && before != '\t' && before != '\n') continue;
            size_t p = src + 3;
            while (p < tag.size() && tag[p] == ' ') p++;
            if (p >= tag.size() || tag[p] != '=') continue;
            p++;
            while (p < tag.size() && tag[p] == ' ') p++;
            if (p >= tag.size()) break;
            const char quote = tag[p] == '"' || tag[p] == '\'' ? tag[p] : 0;
            if (quote) p++;
            // Without quotes the value ends at a space or a slash, so <img src=cat.png/> gives
            // cat.png.
            size_t q = p;
            while (q < tag.size() && (quote ? tag[q] != quote : tag[q] != ' ' && tag[q] != '/')) q++;
            sources.push_back(html.substr(at + p, q - p));
            break;
        }
    }
    return sources;
}

// A name the note may give: a plain file name, never a path that could reach outside its folder.
bool PlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

std::vector<std::string> PicturesOf(const std::string& html) { return SourcesOf(html, "<img"); }

// The [sound:] marks come first and the tags after them, whatever their order in the text;
// MediaOfSide takes the first of this list.
std::vector<std::string> SoundsOf(const std::string& html) {
    std::vector<std::string> sounds;
    for (size_t at = 0;;) {
        const size_t start = html.find("[sound:", at);
        const size_t end = start == std::string::npos ? std::string::npos : html.find(']', start);
        if (end == std::string::npos) break;
        // 7 is the length of "[sound:", so "[sound:hi.mp3]" gives "hi.mp3". A mark without its "]"
        // ends the search.
        sounds.push_back(html.substr(start + 7, end - start - 7));
        at = end + 1;
    }
    // Mnemosyne's tags (<sound src> in its older files).
    for (const char* tag : {"<audio", "<sound"})
        for (const std::string& s : SourcesOf(html, tag)) sounds.push_back(s);
    return sounds;
}

SideMedia MediaOfSide(const std::string& html) {
    SideMedia media;
    const std::vector<std::string> pictures = PicturesOf(html), sounds = SoundsOf(html);
    if (!pictures.empty()) media.picture = pictures.front();
    if (!sounds.empty()) media.sound = sounds.front();
    for (size_t at = 0;;) {
        const size_t start = html.find("[sound:", at);
        const size_t end = start == std::string::npos ? std::string::npos : html.find(']', start);
        if (end == std::string::npos) {
            media.text += html.substr(at);
            return media;
        }
        // The space keeps the words on both sides of a removed mark from running together. Picture
        // and audio tags stay in the text.
        media.text += html.substr(at, start - at) + " ";
        at = end + 1;
    }
}

MediaConverter::MediaConverter(const std::string& folder, FetchMedia fetch, WriteMedia write, MediaBudget* budget)
    : budget_(budget ? budget : &own_budget_), folder_(folder), fetch_(std::move(fetch)), write_(std::move(write)) {
    // The names are keyed in capitals so that NameFor finds a file whatever its case. With ec, a
    // folder that cannot be opened counts as empty and does not throw.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
        const std::string name = e.path().filename().string();
        existing_[Upper(name)] = name;
    }
}

MediaConverter::~MediaConverter() {
    // Set before Wake, so that workers waiting for room see it and return; one that is converting
    // finishes its file first.
    stop_ = true;
    budget_->Wake();
    for (std::thread& t : workers_) t.join();
}

std::string MediaConverter::Picture(const std::string& source, std::string* problem) {
    return Convert(source, true, problem);
}

std::string MediaConverter::Sound(const std::string& source, std::string* problem) {
    return Convert(source, false, problem);
}

std::string MediaConverter::Convert(const std::string& source, bool picture, std::string* problem) {
    // The prefix keeps a source asked for both as a picture and as a sound apart. Results and
    // failures are both remembered, so asking again neither converts nor writes a second time.
    const std::string key = (picture ? "p:" : "s:") + source;
    if (const auto it = done_.find(key); it != done_.end()) return it->second;
    if (const auto it = problems_.find(key); it != problems_.end()) {
        *problem = it->second;
        return "";
    }
    std::string bytes, converted;
    bool ok = true;
    size_t held = 0;  // the budget's bytes this file took
    if (const auto it = job_of_.find(key); it != job_of_.end()) {
        Await(it->second);
        Job& job = queue_[it->second];
        // The result is moved out just below and can be collected only once; from then on done_ or
        // problems_ answers for this key.
        job_of_.erase(it);
        ok = job.ok;
        converted = std::move(job.converted);
        // The same size the worker took into the budget for the result. A file converted here on
        // the calling thread takes nothing, and held stays 0.
        held = converted.size();
        if (!ok) *problem = job.problem;
    } else {
        ok = PlainName(source);
        if (!ok) *problem = "is not a plain file name";
        ok = ok && fetch_(source, &bytes, problem);
        ok = ok && (picture ? PictureToBmp(bytes, &converted, problem) : SoundToWav(bytes, &converted, problem));
    }
    if (!ok) {
        budget_->Give(held);
        problems_[key] = *problem;
        return "";
    }
    const std::string name = NameFor(source, picture ? ".BMP" : ".WAV", std::move(converted));
    budget_->Give(held);  // the writer holds them now, in the budget, or they are gone
    converted_++;
    done_[key] = name;
    return name;
}

void MediaConverter::Work() {
    for (;;) {
        // A job the caller waits for may start even with the budget full. The held bytes can be
        // finished jobs that only the caller would collect, and without this the two would wait
        // for each other.
        budget_->WaitForRoom([this] { return stop_ || next_ <= wanted_; });
        const size_t i = next_++;
        if (stop_ || i >= end_) return;
        Job& j = queue_[i];
        budget_->Take(kJobGuess);  // held from the start, so that the workers together keep to the budget
        std::string bytes;
        // ok is already false for a name that Prepare refused, so it is never fetched. substr(2)
        // drops the "p:" or "s:".
        j.ok = j.ok && fetch_(j.key.substr(2), &bytes, &j.problem);
        if (j.ok)
            j.ok = j.picture ? PictureToBmp(bytes, &j.converted, &j.problem)
                             : SoundToWav(bytes, &j.converted, &j.problem);
        // The real size is taken before the guess is given back, so the count never dips while the
        // result is in memory.
        budget_->Take(j.converted.size());
        budget_->Give(kJobGuess);
        // Await tests done under this mutex, so the caller sees the finished result and cannot
        // miss the notice.
        std::lock_guard<std::mutex> lock(jobs_mutex_);
        j.done = true;
        job_done_.notify_all();
    }
}

void MediaConverter::Await(size_t i) {
    // Raised before Wake, because the waiting workers read it to decide whether to go on.
    if (wanted_ < i) wanted_ = i;
    budget_->Wake();
    std::unique_lock<std::mutex> lock(jobs_mutex_);
    job_done_.wait(lock, [&] { return queue_[i].done; });
}

void MediaConverter::Finish() {
    if (end_) Await(end_ - 1);
    for (std::thread& t : workers_) t.join();
    workers_.clear();
}

void MediaConverter::Prepare(const std::vector<std::pair<std::string, bool>>& sources) {
    Finish();  // the workers of an earlier call: the queue grows only while none runs
    const size_t first = queue_.size();
    for (const auto& [source, picture] : sources) {
        Job job;
        job.key = (picture ? "p:" : "s:") + source;
        job.picture = picture;
        // Also catches a source listed twice in one call, as job_of_ is filled in the loop.
        if (done_.count(job.key) || problems_.count(job.key) || job_of_.count(job.key)) continue;
        // A refused name is still queued, as a job that has failed, so that Convert reports the
        // problem when the source is asked for.
        job.ok = PlainName(source);
        if (!job.ok) job.problem = "is not a plain file name";
        job_of_[job.key] = queue_.size();
        queue_.push_back(std::move(job));
    }
    // Both bounds are set before any thread starts. Jobs before first belong to earlier calls and
    // are not run again.
    end_ = queue_.size();
    next_ = first;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Never more threads than new jobs: three new sources on eight cores start three, and none
    // start none. A jobs_ above 0 replaces the number of cores, which the library may report as 0.
    const size_t threads = std::min(end_ - first, size_t(jobs_ > 0 ? unsigned(jobs_) : cores));
    for (size_t t = 0; t < threads; t++) workers_.emplace_back([this] { Work(); });
}

// Up to eight letters and digits of the source's name, in capitals; a number at the end tells apart
// sources that share them. A file of that name in the folder is never overwritten with other bytes.
std::string MediaConverter::NameFor(const std::string& source, const std::string& extension, std::string bytes) {
    std::string stem;
    const size_t dot = source.rfind('.');
    // Other characters are dropped, so "Grüße-01.jpg" gives GRE01; a name with nothing left
    // becomes MEDIA.
    for (char c : source.substr(0, dot)) {
        if (stem.size() < 8 && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) stem += c;
    }
    stem = stem.empty() ? "MEDIA" : Upper(stem);
    for (unsigned n = 0;; n++) {
        const std::string number = n ? std::to_string(n) : "";
        // The number takes the place of the stem's last characters where it must: ELEPHANT becomes
        // ELEPHAN1, while CAT becomes CAT1.
        const std::string name = stem.substr(0, 8 - number.size()) + number + extension;
        if (taken_.count(name)) continue;
        const auto there = existing_.find(name);
        if (there != existing_.end()) {
            const std::filesystem::path path = std::filesystem::path(folder_.empty() ? "." : folder_) / there->second;
            std::ifstream in(path, std::ios::binary);
            const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The same bytes under exactly this name are used again, so converting into the same
            // folder twice need not make new names. Other bytes, or a name that differs in case,
            // move on to the next number.
            if (!in.bad() && old == bytes && there->second == name) {
                taken_.insert(name);
                return name;  // already there, as it would be written
            }
            continue;
        }
        taken_.insert(name);
        // After the first failed write nothing more is written and write_error_ keeps that
        // failure; the name is returned all the same.
        if (write_error_.empty() && !write_(name, std::move(bytes), &write_error_) && write_error_.empty())
            write_error_ = "cannot write " + name;
        return name;
    }
}

}  // namespace cards
