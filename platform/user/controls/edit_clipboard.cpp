// The edit control's clipboard: text in and out of the platform clipboard (CF_TEXT).
#include <cstring>

#include "user/controls/edit_internal.h"

namespace controls {

// Text goes out as a movable block ending in a NUL and is read back up to a NUL or the block's
// end. Once opened, the clipboard is closed again on success and failure alike.
bool CopyToClipboard(HWND hwnd, const std::string& text) {
    if (!OpenClipboard(hwnd)) return false;
    EmptyClipboard();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, DWORD(text.size() + 1));
    char* p = mem ? static_cast<char*>(GlobalLock(mem)) : nullptr;
    if (p) {
        std::memcpy(p, text.c_str(), text.size() + 1);
        GlobalUnlock(mem);
        // From here the clipboard owns the block, so it is not freed.
        SetClipboardData(CF_TEXT, mem);
    } else if (mem) {
        GlobalFree(mem);
    }
    CloseClipboard();
    return p != nullptr;
}

bool ClipboardText(HWND hwnd, bool one_line, std::string* out) {
    if (!OpenClipboard(hwnd)) return false;
    HANDLE mem = GetClipboardData(CF_TEXT);
    const char* p = mem ? static_cast<const char*>(GlobalLock(mem)) : nullptr;
    if (p) {
        // The block's size bounds the scan if no NUL comes.
        size_t size = GlobalSize(mem), n = 0;
        while (n < size && p[n] && !(one_line && (p[n] == '\r' || p[n] == '\n'))) ++n;
        out->assign(p, n);
        GlobalUnlock(mem);
    }
    CloseClipboard();
    return p != nullptr;
}

}  // namespace controls
