// The program start: the display driver chosen, the shell's services started, WinMain run.
#include "shell/shell_start.h"

#include <cstdio>
#include <string>

#include "gdi/font_match.h"
#include "shell/progman/progman.h"
#include "user/user_internal.h"

namespace shell {

namespace {
void StartServices() { progman::Start(); }
}  // namespace

int RunProgram(WINMAINPROC winmain, const RESOURCETABLE* resources, const char* cmdline,
               display::DisplayDriver* driver) {
    return user::RunProgram(winmain, resources, cmdline, driver, StartServices);
}

}  // namespace shell

namespace {
std::string CommandLineOf(int argc, char** argv) {
    std::string cmdline;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) cmdline += ' ';
        cmdline += argv[i];
    }
    return cmdline;
}
}  // namespace

int RunWin16Program(int argc, char** argv, WINMAINPROC winmain, const RESOURCETABLE* resources) {
    std::string error;
    display::DisplayDriver* driver = display::Select(&error);
    const char* name = argc > 0 && argv && argv[0] ? argv[0] : "program";
    // The headless driver takes its input from the test harness alone: a program started by a person
    // would wait for input that can never come.
    if (driver == display::HeadlessDriver()) {
        driver = nullptr;
        error = "the headless display driver runs only under the test harness; use driver=sdl";
    }
    if (!driver) {
        std::fprintf(stderr, "%s: %s\n", name, error.c_str());
        return 1;
    }
    // fontconfig's answers are worked out in a child process while the display opens.
    gdi::StartFontSetup();
    return shell::RunProgram(winmain, resources, CommandLineOf(argc, argv).c_str(), driver);
}

int RunWin16ProgramWindowless(int argc, char** argv, WINMAINPROC winmain, const RESOURCETABLE* resources) {
    display::Use(display::WindowlessDriver());
    return shell::RunProgram(winmain, resources, CommandLineOf(argc, argv).c_str(), display::WindowlessDriver());
}
