// The state of a harness Session, shared by its files (life and turns, reading, input).
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "automation/harness.h"
#include "display/headless/headless.h"

namespace automation {

struct Session::Impl {
    Options options;
    std::string prefix;
    std::string workdir;
    std::string saved_cwd;
    // The environment the session sets (the prefix, and the desktop's folders inside it) and what
    // each variable held before: name, value, whether it was set.
    struct SavedVariable {
        std::string name, value;
        bool was_set = false;
    };
    std::vector<SavedVariable> saved_env;

    std::thread program;
    int exit_code = 0;
    bool broken = false;         // the session could not start; every action does nothing
    bool owns_platform = false;  // this session set the prefix, the work folder and the driver up

    // What the test's input left held and where it left the mouse.
    int mouse_x = 0, mouse_y = 0;
    unsigned buttons = 0;
    unsigned mods = 0;
    bool clicked = false;  // the last click, to keep single clicks from pairing into double clicks
    int click_x = 0, click_y = 0;
    display::MouseButton click_button = display::MouseButton::None;
    uint32_t click_time = 0;

    std::vector<display::Wave> played;  // Played()'s copy

    // Hands the program its turn through one of the headless driver's calls; a program that does not
    // come back within the watchdog time fails the test and ends the process.
    void Check(display::headless::Turn turn, const std::string& action);
    void Give(const display::Event& event, const std::string& action);
    // Presses and releases a mouse button where the mouse is. A press soon after the last click at the
    // same place pairs with it into a double click only when paired; otherwise time passes first.
    void PressButton(Session& session, display::MouseButton button, bool paired);
};

// Text between the harness (UTF-8, as the test's source) and the program (Windows-1252).
std::string ToUtf8(const std::string& ansi);
bool ToAnsi(const std::string& utf8, std::string* ansi);

}  // namespace automation
