/*
 * Finds the media a note's side names and converts them into files with short names. MediaOfSide
 * only reads the HTML; its names are then given to a MediaConverter, which checks, fetches,
 * decodes, names and writes each source. The converter remembers successes and failures for its
 * whole life, so one object must serve a whole import for names to stay distinct and repeated
 * sources to share a file. A failed write does not show in the returned name, so write_error has
 * to be asked at the end.
 */
#include "note_media.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "picture_convert.h"
#include "sound_convert.h"

namespace cards {

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return s;
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

// The value of the src attribute of the first <img> tag, "" for none. Quotes may be double, single
// or none; the percent-escapes of a URL are not decoded, as note fields hold plain names.
std::string FirstImage(const std::string& html) {
    // Lower keeps the length, so positions found in the lower-case copy hold in html, from which
    // the name is cut with its own case.
    const std::string lower = Lower(html);
    for (size_t at = lower.find("<img"); at != std::string::npos; at = lower.find("<img", at + 4)) {
        const size_t end = lower.find('>', at);
        // A tag that is never closed runs to the end of the text.
        const std::string tag = lower.substr(at, end == std::string::npos ? std::string::npos : end - at);
        for (size_t src = tag.find("src"); src != std::string::npos; src = tag.find("src", src + 3)) {
            // The tag begins with "<img", so src is at least 4 and there is a byte before it.
            // Asking for a blank there keeps "data-src" from being taken for src.
            const char before = tag[src - 1];
            if (before != ' ' && before != '\t' && before != '\n') continue;
            size_t p = src + 3;
            while (p < tag.size() && tag[p] == ' ') p++;
            if (p >= tag.size() || tag[p] != '=') continue;
            p++;
            while (p < tag.size() && tag[p] == ' ') p++;
            if (p >= tag.size()) break;
            // An unquoted value ends at a blank, a slash or the tag's end: src=cat.jpg/ gives
            // cat.jpg.
            const char quote = tag[p] == '"' || tag[p] == '\'' ? tag[p] : 0;
            if (quote) p++;
            size_t q = p;
            while (q < tag.size() && (quote ? tag[q] != quote : tag[q] != ' ' && tag[q] != '/')) q++;
            return html.substr(at + p, q - p);
        }
    }
    return "";
}

// A name the note may give: a plain file name, never a path that could reach outside its folder.
bool PlainName(const std::string& name) {
    // "." and ".." hold no slash and need their own test. The backslash is refused on every
    // platform, not just where it separates folders.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

SideMedia MediaOfSide(const std::string& html) {
    SideMedia media;
    media.picture = FirstImage(html);
    for (size_t at = 0;;) {
        const size_t start = html.find("[sound:", at);
        const size_t end = start == std::string::npos ? std::string::npos : html.find(']', start);
        // This is the way out both when no tag is left and when the last one has no closing
        // bracket, which then stays in the text.
        if (end == std::string::npos) {
            media.text += html.substr(at);
            return media;
        }
        // The first name that is not empty is kept, but later tags are cut from the text as well.
        // 7 is the length of "[sound:".
        if (media.sound.empty()) media.sound = html.substr(start + 7, end - start - 7);
        // The blank keeps words apart: "cat[sound:x.mp3]dog" becomes "cat dog".
        media.text += html.substr(at, start - at) + " ";
        at = end + 1;
    }
}

MediaConverter::MediaConverter(const std::string& folder, FetchMedia fetch, WriteMedia write)
    : folder_(folder), fetch_(std::move(fetch)), write_(std::move(write)) {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? "." : folder, ec)) {
        const std::string name = e.path().filename().string();
        // The real spelling is kept as the value, because a file system that minds case needs it
        // to open the file.
        existing_[Upper(name)] = name;
    }
}

std::string MediaConverter::Picture(const std::string& source, std::string* problem) {
    return Convert(source, true, problem);
}

std::string MediaConverter::Sound(const std::string& source, std::string* problem) {
    return Convert(source, false, problem);
}

std::string MediaConverter::Convert(const std::string& source, bool picture, std::string* problem) {
    // The prefix keeps a source used both as picture and as sound apart, as the two give different
    // files.
    const std::string key = (picture ? "p:" : "s:") + source;
    if (const auto it = done_.find(key); it != done_.end()) return it->second;
    if (const auto it = problems_.find(key); it != problems_.end()) {
        *problem = it->second;
        return "";
    }
    std::string bytes, converted;
    bool ok = PlainName(source);
    if (!ok) *problem = "is not a plain file name";
    // Each step runs only if the one before succeeded, so problem tells of the first failure.
    ok = ok && fetch_(source, &bytes, problem);
    ok = ok && (picture ? PictureToBmp(bytes, &converted, problem) : SoundToWav(bytes, &converted, problem));
    if (!ok) {
        problems_[key] = *problem;
        return "";
    }
    const std::string name = NameFor(source, picture ? ".BMP" : ".WAV", converted);
    converted_++;
    done_[key] = name;
    return name;
}

// Up to eight letters and digits of the source's name, in capitals; a number at the end tells apart
// sources that share them. A file of that name in the folder is never overwritten with other bytes.
std::string MediaConverter::NameFor(const std::string& source, const std::string& extension, const std::string& bytes) {
    std::string stem;
    const size_t dot = source.rfind('.');
    // Without a dot, substr takes the whole name; with nothing before the dot, as in ".jpg", the
    // stem becomes MEDIA.
    for (char c : source.substr(0, dot)) {
        if (stem.size() < 8 && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) stem += c;
    }
    stem = stem.empty() ? "MEDIA" : Upper(stem);
    // The number takes the place of the stem's last letters, to stay within eight: if ELEPHANT.BMP
    // is taken, ELEPHAN1.BMP is next.
    for (unsigned n = 0;; n++) {
        const std::string number = n ? std::to_string(n) : "";
        const std::string name = stem.substr(0, 8 - number.size()) + number + extension;
        if (taken_.count(name)) continue;
        const auto there = existing_.find(name);
        if (there != existing_.end()) {
            const std::filesystem::path path = std::filesystem::path(folder_.empty() ? "." : folder_) / there->second;
            std::ifstream in(path, std::ios::binary);
            const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The same bytes under the same spelling are used again, so a repeated import does not
            // pile up numbered copies. Otherwise the next number is tried.
            if (!in.bad() && old == bytes && there->second == name) {
                taken_.insert(name);
                return name;  // already there, as it would be written
            }
            continue;
        }
        taken_.insert(name);
        // After the first write error no more files are written and that error is kept. A write
        // that fails without a message gets one here, since an empty write_error_ means success.
        if (write_error_.empty() && !write_(name, bytes, &write_error_) && write_error_.empty())
            write_error_ = "cannot write " + name;
        return name;
    }
}

}  // namespace cards
