// WinHelp: finds the help file as programs expect (a bare name along the search order of OpenFile:
// the current directory, the Windows and system directories, the program's directory, PATH), reads it,
// and shows the viewer on the topic asked for. A missing or damaged file is said in a message box.
// The file read last is kept while its stamp stays.
#include <cstdio>
#include <string>

#include "kernel/dos_path.h"
#include "kernel/host_files.h"
#include "kernel/search_path.h"
#include "shell/help/help_viewer.h"

namespace {

const char kCaption[] = "Help";

bool IsBareName(const std::string& name) { return name.find_first_of("\\/:") == std::string::npos; }

bool FindHelpFile(const std::string& name, std::string* host_path) {
    kernel::DosPath path;
    kernel::HostEntry host;
    if (IsBareName(name)) {
        if (!kernel::SearchForFile(name, &path, &host)) return false;
    } else if (kernel::ParseDosPath(name, &path) != 0 || kernel::ResolveDosPath(path, &host) != 0 || !host.exists ||
               host.is_dir) {
        return false;
    }
    *host_path = host.path;
    return true;
}

// The file's bytes, at most one more than a help file may have (so that the reader can refuse it).
bool ReadHostFile(const std::string& host_path, std::string* text) {
    FILE* f = fopen(host_path.c_str(), "rb");
    if (!f) return false;
    text->clear();
    char buffer[16384];
    size_t n;
    while (text->size() <= help::kMaxHelpFileSize && (n = fread(buffer, 1, sizeof buffer, f)) > 0)
        text->append(buffer, n);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

// The last help file read, kept by its stamp (and only once settled, as parsed profiles are): F1
// pressed again in a session shows it without reading and parsing it again.
struct ReadFile {
    std::string host_path;
    kernel::FileStamp stamp;
    help::HelpFile file;
};

ReadFile& LastRead() {
    static ReadFile last;
    return last;
}

// Reads and parses a help file, or takes the kept copy; false with the message to show.
bool LoadHelpFile(const std::string& host_path, const std::string& name, help::HelpFile* file, std::string* message) {
    ReadFile& last = LastRead();
    const kernel::FileStamp stamp = kernel::StampOf(host_path);
    if (last.host_path == host_path && last.stamp.exists && last.stamp == stamp) {
        *file = last.file;
        return true;
    }
    std::string text, error;
    if (!ReadHostFile(host_path, &text)) {
        *message = "Cannot read the help file " + name + ".";
        return false;
    }
    if (!help::ParseHelpFile(text, file, &error)) {
        *message = "The help file " + name + " is damaged or is not a help file:\n" + error + ".";
        return false;
    }
    last.host_path = host_path;
    last.stamp = kernel::StampIsSettled(stamp) ? stamp : kernel::FileStamp();
    last.file = *file;
    return true;
}

void Tell(HWND owner, const std::string& text) {
    MessageBox(IsWindow(owner) ? owner : 0, text.c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

BOOL WinHelp(HWND hwnd, LPCSTR helpfile, UINT command, DWORD data) {
    if (command == HELP_QUIT) {
        help::CloseViewer();
        return TRUE;
    }
    if (command != HELP_CONTEXT && command != HELP_INDEX) return FALSE;
    std::string name = helpfile ? helpfile : "";
    std::string host_path;
    if (name.empty() || !FindHelpFile(name, &host_path)) {
        Tell(hwnd, "Cannot find the help file " + (name.empty() ? std::string("(no name given)") : name) + ".");
        return FALSE;
    }

    // The file the viewer shows is taken as it is (a copy: the message box below lets the user close the
    // viewer meanwhile); another is read afresh.
    help::HelpFile file;
    if (const help::HelpFile* shown = help::ViewerFileAt(host_path)) {
        file = *shown;
    } else {
        std::string message;
        if (!LoadHelpFile(host_path, name, &file, &message)) {
            Tell(hwnd, message);
            return FALSE;
        }
    }

    int topic = file.contents;
    if (command == HELP_CONTEXT) {
        topic = file.FindContext(data);
        if (topic < 0) {
            Tell(hwnd, "The help file " + name + " has no topic with context number " + std::to_string(data) +
                           "; its contents are shown.");
            topic = file.contents;
        }
    }
    help::ShowViewer(std::move(file), host_path, topic);
    return help::ViewerWindow() != 0;
}
