// The host's entry: hands Brevix's WinMain and resources to the platform; an unattended run that
// asks for no window at all runs without a display.
#include "brevix.h"
#include "brevixc.h"

int main(int argc, char** argv) {
    if (WantsNoWindow(argc, argv)) return RunWin16ProgramWindowless(argc, argv, WinMain, BrevixResources());
    return RunWin16Program(argc, argv, WinMain, BrevixResources());
}
