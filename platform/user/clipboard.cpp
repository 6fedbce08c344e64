// The clipboard: text (CF_TEXT, CF_OEMTEXT converted), shared with the host where the driver can.
#include <cstring>
#include <string>
#include <vector>

#include "user/core.h"
#include "user/user_internal.h"
#include "win16/kernel.h"

namespace user {

namespace {
// Holds the clipboard's content as one ANSI string and hands it out in newly allocated global
// blocks. Setting, getting and emptying need the clipboard open; asking whether a format is
// available does not. SetClipboardData stores the text, takes over the caller's block and offers
// the text to the host, while GetClipboardData asks the host first and lets its text replace the
// stored one. Blocks taken over or handed out are collected in handed and freed by EmptyClipboard
// or ClearClipboard, not by CloseClipboard.
bool open = false;
HWND opener = 0;
bool have_text = false;
std::string text;             // ANSI
std::vector<HGLOBAL> handed;  // blocks the clipboard owns

void FreeHanded() {
    for (HGLOBAL h : handed) GlobalFree(h);
    handed.clear();
}

HGLOBAL BlockOf(const std::string& s) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(s.size() + 1));
    if (!h) return 0;
    char* p = static_cast<char*>(GlobalLock(h));
    if (!p) {
        GlobalFree(h);
        return 0;
    }
    std::memcpy(p, s.c_str(), s.size() + 1);
    GlobalUnlock(h);
    // Recording the block here keeps it the clipboard's: the caller of GetClipboardData may read
    // it but must not free it.
    handed.push_back(h);
    return h;
}

// Text of a block, read no further than its size.
bool ReadBlock(HGLOBAL h, std::string* out) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    if (!p) return false;
    DWORD size = GlobalSize(h);
    size_t n = 0;
    while (n < size && p[n]) ++n;
    out->assign(p, n);
    GlobalUnlock(h);
    return true;
}

// The host's clipboard, when the driver shares one and it holds text: kHostText with it in ANSI, or
// kHostForeign when the code page cannot hold it (then the program is offered no text, rather than
// an older text of its own or one with characters replaced).
enum HostClip { kNoHostText, kHostText, kHostForeign };
HostClip HostText(std::string* ansi) {
    display::DisplayDriver* driver = display::Current();
    if (!driver || !driver->get_clipboard) return kNoHostText;
    std::string utf8;
    if (!driver->get_clipboard(&utf8) || utf8.empty()) return kNoHostText;
    std::vector<char> buffer(utf8.size() + 1);
    if (!Utf8ToAnsi(utf8.c_str(), buffer.data(), buffer.size())) return kHostForeign;
    *ansi = buffer.data();
    return kHostText;
}

void ShareWithHost(const std::string& ansi) {
    display::DisplayDriver* driver = display::Current();
    if (!driver || !driver->set_clipboard) return;
    // A character of an ANSI code page takes at most three bytes in UTF-8, so 10 characters need
    // no more than 31 bytes with the NUL.
    std::vector<char> utf8(ansi.size() * 3 + 1);
    if (AnsiToUtf8(ansi.c_str(), utf8.data(), utf8.size())) driver->set_clipboard(utf8.data());
}
}  // namespace

void ClearClipboard() {
    FreeHanded();
    open = false;
    opener = 0;
    have_text = false;
    text.clear();
}

}  // namespace user

using namespace user;

BOOL OpenClipboard(HWND hwnd) {
    // A second open fails even for the window that already has the clipboard open.
    if (open) return FALSE;
    open = true;
    opener = hwnd;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!open) return FALSE;
    open = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!open) return FALSE;
    FreeHanded();
    have_text = false;
    text.clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    if (!open || (format != CF_TEXT && format != CF_OEMTEXT) || !data) return 0;
    std::string s;
    // A block that cannot be read is refused before anything changes, so it stays the caller's and
    // the old text remains.
    if (!ReadBlock(data, &s)) return 0;
    if (format == CF_OEMTEXT) {
        std::vector<char> ansi(s.size() + 1);
        OemToAnsiBuff(s.c_str(), ansi.data(), UINT(s.size() + 1));
        s = ansi.data();
    }
    text = s;
    have_text = true;
    handed.push_back(data);  // the block belongs to the clipboard now
    ShareWithHost(text);
    return data;
}

HANDLE GetClipboardData(UINT format) {
    if (!open || (format != CF_TEXT && format != CF_OEMTEXT)) return 0;
    std::string host;
    const HostClip clip = HostText(&host);
    if (clip != kNoHostText) {
        text = clip == kHostText ? host : std::string();
        have_text = clip == kHostText;
    }
    if (!have_text) return 0;
    if (format == CF_TEXT) return BlockOf(text);
    std::vector<char> oem(text.size() + 1);
    AnsiToOemBuff(text.c_str(), oem.data(), UINT(text.size() + 1));
    return BlockOf(std::string(oem.data()));
}

BOOL IsClipboardFormatAvailable(UINT format) {
    if (format != CF_TEXT && format != CF_OEMTEXT) return FALSE;
    std::string host;
    const HostClip clip = HostText(&host);
    return clip == kHostText || (clip == kNoHostText && have_text) ? TRUE : FALSE;
}
