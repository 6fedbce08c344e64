// The host's entry: hands Drillo's WinMain and resources to the platform.
#include "drillo.h"

int main(int argc, char** argv) { return RunWin16Program(argc, argv, WinMain, DrilloResources()); }
