// The program's instance handle and the resources loaded from it.
#pragma once

#include "win16.h"

// Holds one instance handle and passes it to the Windows loaders, so callers name only the
// resource. Sethinstance must precede loading the program's own resources. The :: prefix reaches
// the Windows functions instead of the same-named members.
class INSTANCE_CLASS {
public:
    HINSTANCE hinstance;

    INSTANCE_CLASS() : hinstance(0) {}

    void Sethinstance(HINSTANCE handle) { hinstance = handle; }
    HINSTANCE Gethinstance() { return hinstance; }

    HBITMAP LoadBitmap(LPCSTR name) { return ::LoadBitmap(hinstance, name); }
    HICON LoadIcon(LPCSTR name) { return ::LoadIcon(hinstance, name); }
    HMENU LoadMenu(LPCSTR name) { return ::LoadMenu(hinstance, name); }
    HACCEL LoadAccelerators(LPCSTR name) { return ::LoadAccelerators(hinstance, name); }
    int LoadString(UINT id, LPSTR buffer, int size) { return ::LoadString(hinstance, id, buffer, size); }
};
