// The host's entry: hands Brevix's WinMain and resources to the platform.
#include "brevix.h"

int main(int argc, char** argv) { return RunWin16Program(argc, argv, WinMain, BrevixResources()); }
