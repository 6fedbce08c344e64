#include "window_program.h"
// A DDE client for the tests: a program whose window "DDE client" talks to Program Manager as an
// installer does. The test presses a key for each request (I initiate, E execute, T terminate), the
// program runs until it waits again, and the test reads what came back from the server.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/harness.h"
#include "shell/progman/menu_entries.h"
#include "shell/progman/progman.h"
#include "win16.h"
#include "window_program.h"

namespace ddetest {

namespace fs = std::filesystem;

constexpr char kTitle[] = "DDE client";
enum : UINT { kInitiate = 'I', kExecute = 'E', kTerminate = 'T' };

// What the client saw. The test reads it only while the program waits, which the harness guarantees.
struct Conversation {
    HWND server = 0;
    int initiate_acks = 0;
    bool atoms_deleted = true;   // every atom of the initiate's acknowledgement was there to delete
    std::vector<WORD> statuses;  // the status word of each execute's acknowledgement
    bool blocks_freed = true;    // each acknowledged block came back whole for the client to free
    int terminates = 0;          // the server's answering terminates
    std::string text;            // the next execute's command text
    bool unterminated = false;   // the next execute's block has no NUL
};
inline Conversation g_talk;

inline LRESULT ClientProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_KEYDOWN) return SendMessage(hwnd, WM_USER + wparam, 0, 0);
    switch (message) {
    case WM_USER + kInitiate: {
        ATOM atom = GlobalAddAtom("PROGMAN");
        SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, hwnd, MAKELPARAM(atom, atom));
        GlobalDeleteAtom(atom);
        return 0;
    }
    case WM_USER + kExecute: {
        const std::string& text = g_talk.text;
        DWORD size = DWORD(text.size() + (g_talk.unterminated ? 0 : 1));
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size ? size : 1);
        char* p = static_cast<char*>(GlobalLock(block));
        std::copy(text.begin(), text.end(), p);
        if (!g_talk.unterminated) p[text.size()] = '\0';
        GlobalUnlock(block);
        if (!PostMessage(g_talk.server, WM_DDE_EXECUTE, hwnd, MAKELPARAM(0, block))) GlobalFree(block);
        return 0;
    }
    case WM_USER + kTerminate: PostMessage(g_talk.server, WM_DDE_TERMINATE, hwnd, 0); return 0;
    case WM_DDE_ACK:
        if (!g_talk.server) {
            g_talk.server = HWND(wparam);
            ++g_talk.initiate_acks;
            g_talk.atoms_deleted = GlobalDeleteAtom(LOWORD(lparam)) == 0 && GlobalDeleteAtom(HIWORD(lparam)) == 0;
        } else if (HWND(wparam) == g_talk.server) {
            g_talk.statuses.push_back(LOWORD(lparam));
            g_talk.blocks_freed = g_talk.blocks_freed && GlobalFree(HIWORD(lparam)) == 0;
        }
        return 0;
    case WM_DDE_TERMINATE:
        if (HWND(wparam) == g_talk.server) ++g_talk.terminates;
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

inline int ClientMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    return RunOneWindow(instance, ClientProc, "ddeclient", kTitle, CW_USEDEFAULT, CW_USEDEFAULT, 300, 200, show);
}

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteText(const fs::path& path, const std::string& text, bool executable = false) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    if (executable) chmod(path.c_str(), 0755);
}

// The status word of a refusal with this stand-in status.
inline WORD Nak(progman::Status status) { return WORD(status); }

class DdeTest : public ::testing::Test {
protected:
    void SetUp() override { g_talk = Conversation{}; }

    void Start(std::vector<std::string> settings = {}) {
        automation::Options options;
        options.settings = settings;
        session_ = std::make_unique<automation::Session>(ClientMain, nullptr, options);
        client_ = session_->Window(kTitle);
    }
    automation::Session& S() { return *session_; }
    fs::path Prefix() { return session_->Prefix(); }
    fs::path DriveC() { return Prefix() / "drive_c"; }
    fs::path Windows() { return DriveC() / "WINDOWS"; }
    fs::path Applications() { return Prefix() / "xdg/data/applications"; }

    void Initiate() { S().Press(kInitiate); }
    // The status word of the server's acknowledgement; 0xFFFF when none came.
    WORD Execute(const std::string& text, bool unterminated = false) {
        size_t before = g_talk.statuses.size();
        g_talk.text = text;
        g_talk.unterminated = unterminated;
        S().Press(kExecute);
        return g_talk.statuses.size() == before + 1 ? g_talk.statuses.back() : WORD(0xFFFF);
    }
    void Terminate() { S().Press(kTerminate); }
    // Drive C:'s QUIZZLE folder with a program (a shell script that records how it was started), a
    // text file and a subfolder.
    void InstallQuizzle() {
        std::string script =
            "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; "
            "echo \"prefix=$WIN16_PREFIX\"; } > \"" +
            (Prefix() / "started.txt").string() + "\"\n";
        WriteText(DriveC() / "QUIZZLE/DRILLO.EXE", script, true);
        WriteText(DriveC() / "QUIZZLE/README.TXT", "read me\n");
        WriteText(DriveC() / "QUIZZLE/ICON.PNG", "not really a picture\n");
        fs::create_directories(DriveC() / "QUIZZLE/DECKS");
    }

    std::unique_ptr<automation::Session> session_;
    HWND client_ = 0;
};

}  // namespace ddetest
