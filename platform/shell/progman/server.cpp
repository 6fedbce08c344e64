// The stand-in's window: the DDE side of Program Manager. One window serves every conversation; its
// partners are the client windows whose initiate it acknowledged.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "shell/progman/commands.h"
#include "shell/progman/progman.h"
#include "user/user_internal.h"
#include "win16.h"

namespace progman {

namespace {

const char kClassName[] = "Progman";
const char kService[] = "PROGMAN";  // service and topic

HWND server = 0;

struct ServerState : user::WindowState {
    Executor executor;
    std::vector<HWND> partners;
};

ServerState* State(HWND hwnd) { return user::StateOf<ServerState>(hwnd); }

bool IsPartner(ServerState* state, HWND client) {
    return std::find(state->partners.begin(), state->partners.end(), client) != state->partners.end();
}

// An initiate names us when its atom is 0 (any) or "PROGMAN".
bool NamesUs(ATOM atom) {
    if (atom == 0) return true;
    char name[16];
    return GlobalGetAtomName(atom, name, sizeof name) > 0 && lstrcmpi(name, kService) == 0;
}

void OnInitiate(HWND hwnd, HWND client, LPARAM lparam) {
    ServerState* state = State(hwnd);
    if (!state || client == hwnd || !IsWindow(client)) return;
    if (!NamesUs(LOWORD(lparam)) || !NamesUs(HIWORD(lparam))) return;
    if (!IsPartner(state, client)) state->partners.push_back(client);
    // The acknowledgement's atoms are the client's to delete.
    ATOM application = GlobalAddAtom(kService);
    ATOM topic = GlobalAddAtom(kService);
    SendMessage(client, WM_DDE_ACK, hwnd, MAKELPARAM(application, topic));
}

// The command text of an execute block: up to its NUL, which must lie inside the block.
bool CommandText(HGLOBAL block, std::string* text) {
    const char* p = static_cast<const char*>(GlobalLock(block));
    if (!p) return false;
    size_t size = GlobalSize(block);
    size_t length = strnlen(p, size);
    bool terminated = length < size;
    if (terminated) text->assign(p, length);
    GlobalUnlock(block);
    return terminated;
}

void OnExecute(HWND hwnd, HWND client, LPARAM lparam) {
    ServerState* state = State(hwnd);
    if (!state || !IsPartner(state, client)) return;  // not in a conversation with us
    HGLOBAL block = HIWORD(lparam);
    std::string text;
    Status status = kBadSyntax;
    if (!CommandText(block, &text)) {
        std::fprintf(stderr, "Program Manager: the command block is not a text\n");
    } else if ((status = state->executor.Run(text)) != kDone) {
        // The status goes back to the client; the reason is for whoever watches the installation.
        std::fprintf(stderr, "Program Manager: refused (%d): %s\n", int(status), state->executor.Reason().c_str());
    }
    WORD ack = status == kDone ? WORD(DDE_FACK) : WORD(status);
    // The block stays the client's; when it cannot be told, it is freed here.
    if (!PostMessage(client, WM_DDE_ACK, hwnd, MAKELPARAM(ack, block))) GlobalFree(block);
}

void OnTerminate(HWND hwnd, HWND client) {
    ServerState* state = State(hwnd);
    if (!state || !IsPartner(state, client)) return;
    state->partners.erase(std::remove(state->partners.begin(), state->partners.end(), client), state->partners.end());
    PostMessage(client, WM_DDE_TERMINATE, hwnd, 0);
}

LRESULT ProgmanProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE: user::Attach<ServerState>(hwnd); return 0;
    case WM_DDE_INITIATE: OnInitiate(hwnd, HWND(wparam), lparam); return 0;
    case WM_DDE_EXECUTE: OnExecute(hwnd, HWND(wparam), lparam); return 0;
    case WM_DDE_TERMINATE: OnTerminate(hwnd, HWND(wparam)); return 0;
    case WM_DESTROY:
        if (ServerState* state = State(hwnd)) {
            for (HWND partner : state->partners) PostMessage(partner, WM_DDE_TERMINATE, hwnd, 0);
            state->partners.clear();
        }
        return 0;
    case WM_NCDESTROY:
        if (server == hwnd) server = 0;
        break;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

}  // namespace

void Start() {
    if (GetPlatformSettingInt("progman", 1) == 0) return;
    WNDCLASS wc{};
    wc.lpfnWndProc = ProgmanProc;
    wc.lpszClassName = kClassName;
    wc.style = CS_GLOBALCLASS;
    RegisterClass(&wc);
    // A hidden popup, so that it takes no place in the cascade of the program's own windows.
    server = CreateWindow(kClassName, "Program Manager", WS_POPUP, 0, 0, 0, 0, 0, 0, 0, nullptr);
}

HWND ServerWindow() { return IsWindow(server) ? server : 0; }

}  // namespace progman
