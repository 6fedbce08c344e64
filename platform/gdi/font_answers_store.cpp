#include "gdi/font_answers_store.h"

#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>

#include "kernel/host_files.h"
#include "kernel/safe_replace.h"
#include "kernel/settings.h"

namespace gdi {

namespace {

constexpr char kFormat[] = "font-answers 1";  // changes whenever what is kept would read otherwise
constexpr off_t kLargestFile = off_t(256) * 1024;
constexpr char kAnswersLine[] = "answers\n";

// What fontconfig reads of the environment: where its configuration, fonts and caches are, and the
// languages its default substitutions add to every query.
const char* const kEnvironment[] = {"FONTCONFIG_FILE",
                                    "FONTCONFIG_PATH",
                                    "FONTCONFIG_SYSROOT",
                                    "HOME",
                                    "XDG_CONFIG_HOME",
                                    "XDG_DATA_HOME",
                                    "XDG_CACHE_HOME",
                                    "FC_LANG",
                                    "LC_ALL",
                                    "LC_CTYPE",
                                    "LANG"};

// Device, inode, size and change time, or "absent": a folder that gains or loses a font changes its
// change time, and a file or folder that appears where there was none changes "absent".
std::string Stamp(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return "absent";
    return std::to_string(info.st_dev) + " " + std::to_string(info.st_ino) + " " + std::to_string(info.st_size) + " " +
           std::to_string(info.st_mtim.tv_sec) + " " + std::to_string(info.st_mtim.tv_nsec);
}

// Everything but the answers, for these names in this order, as it is now; empty when something
// cannot be put on a line.
std::string Header(const std::vector<std::string>& names) {
    std::string out = std::string(kFormat) + " fontconfig " + std::to_string(FcGetVersion()) + "\n";
    for (const char* name : kEnvironment) {
        const char* value = getenv(name);
        if (value && std::string(value).find('\n') != std::string::npos) return "";
        out += std::string("env ") + name + (value ? std::string("=") + value : std::string(" unset")) + "\n";
    }
    for (const std::string& name : names) {
        if (name.empty() || name.find('\n') != std::string::npos) return "";
        out += "path " + Stamp(name) + "\t" + name + "\n";
    }
    return out;
}

// FNV-1a of what is kept, written after it: a byte changed anywhere, in a family name too, is seen.
std::string Sum(const std::string& text) {
    unsigned long long hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    char out[17];
    snprintf(out, sizeof out, "%016llx", hash);
    return out;
}
constexpr size_t kSumLine = 4 + 16 + 1;  // "sum " + the hash + "\n"

bool SameQuery(const FontQuery& a, const FontQuery& b) { return !(a < b) && !(b < a); }

bool ReadStoreFile(const std::string& path, std::string* text) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kLargestFile;
    if (ok) {
        text->resize(size_t(info.st_size));
        ssize_t n = read(fd, text->data(), text->size());
        ok = n == ssize_t(text->size());
    }
    close(fd);
    return ok;
}

void AddStrings(FcStrList* list, std::vector<std::string>* out) {
    if (!list) return;
    while (FcChar8* s = FcStrListNext(list)) out->push_back(reinterpret_cast<const char*>(s));
    FcStrListDone(list);
}

}  // namespace

std::string AnswersStoreText(const std::vector<FontAnswer>& answers, const std::vector<std::string>& decisive) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    auto add = [&](const std::string& name) {
        if (seen.insert(name).second) names.push_back(name);
    };
    for (const std::string& name : decisive) add(name);
    for (const FontAnswer& answer : answers)
        if (answer.face) add(answer.face->file);
    const std::string header = Header(names);
    if (header.empty()) return "";
    const std::string body = header + kAnswersLine + EncodeAnswers(answers) + "\n";
    return body + "sum " + Sum(body) + "\n";
}

bool ReadAnswersStore(const std::string& kept, const std::vector<FontQuery>& queries,
                      std::vector<FontAnswer>* answers) {
    if (kept.size() < kSumLine) return false;
    const std::string text = kept.substr(0, kept.size() - kSumLine);
    if (kept.compare(text.size(), kSumLine, "sum " + Sum(text) + "\n") != 0 || text.empty() || text.back() != '\n')
        return false;
    const size_t split = text.find(std::string("\n") + kAnswersLine);
    if (split == std::string::npos) return false;
    const std::string header = text.substr(0, split + 1);
    // The names kept, stamped again now: the header reads the same only if nothing has changed.
    std::vector<std::string> names;
    size_t at = 0;
    while (at < header.size()) {
        const size_t end = header.find('\n', at);
        const std::string line = header.substr(at, end - at);
        at = end + 1;
        if (line.compare(0, 5, "path ") != 0) continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) return false;
        names.push_back(line.substr(tab + 1));
    }
    if (Header(names) != header) return false;
    std::vector<FontAnswer> read;
    const size_t answers_at = split + 1 + sizeof kAnswersLine - 1;
    if (!DecodeAnswers(text.substr(answers_at, text.size() - 1 - answers_at), &read) || read.size() != queries.size())
        return false;
    const std::set<std::string> stamped(names.begin(), names.end());
    for (size_t i = 0; i < read.size(); ++i) {
        if (!SameQuery(read[i].query, queries[i])) return false;
        if (read[i].face && !stamped.count(read[i].face->file)) return false;
    }
    *answers = std::move(read);
    return true;
}

std::vector<std::string> FontconfigDecisivePaths() {
    std::vector<std::string> paths;
    FcConfig* config = FcConfigGetCurrent();
    if (!config) return paths;
    AddStrings(FcConfigGetConfigFiles(config), &paths);
    AddStrings(FcConfigGetConfigDirs(config), &paths);
    AddStrings(FcConfigGetFontDirs(config), &paths);
    AddStrings(FcConfigGetCacheDirs(config), &paths);
    // The user's own configuration and fonts, which fontconfig lists only where they exist: one made
    // later must be seen too.
    const std::string config_home = kernel::XdgConfigHome(), data_home = kernel::XdgDataHome();
    const char* home = getenv("HOME");
    if (!config_home.empty()) {
        paths.push_back(config_home + "/fontconfig");
        paths.push_back(config_home + "/fontconfig/fonts.conf");
        paths.push_back(config_home + "/fontconfig/conf.d");
    }
    if (!data_home.empty()) paths.push_back(data_home + "/fonts");
    if (home && *home) {
        paths.push_back(std::string(home) + "/.fonts.conf");
        paths.push_back(std::string(home) + "/.fonts.conf.d");
        paths.push_back(std::string(home) + "/.fonts");
    }
    return paths;
}

std::string AnswersStorePath() {
    const std::string folder = kernel::CacheFolder();
    return folder.empty() ? "" : folder + "/font-answers";
}

bool StoredAnswers(const std::vector<FontQuery>& queries, std::vector<FontAnswer>* answers) {
    const std::string path = AnswersStorePath();
    std::string text;
    if (path.empty() || !kernel::SpeedFeatureOn("font_answers_store") || !ReadStoreFile(path, &text)) return false;
    return ReadAnswersStore(text, queries, answers);
}

void StoreAnswers(const std::vector<FontAnswer>& answers) {
    const std::string path = AnswersStorePath();
    if (path.empty() || !kernel::SpeedFeatureOn("font_answers_store")) return;
    const std::string text = AnswersStoreText(answers, FontconfigDecisivePaths());
    if (text.empty() || !kernel::MakeHostDirs(kernel::CacheFolder())) return;
    kernel::ReplaceHostFile(path, text);  // not kept: the next start works the answers out again
}

}  // namespace gdi
