// Basic Win16-style types, shared by every part of the platform and the programs.
#pragma once

#include <cstddef>
#include <cstdint>

// Calling-convention and pointer-size words of the old code; they mean nothing here.
#define FAR
#define NEAR
#define PASCAL
#define CALLBACK
#define WINAPI
#define EXPORT
#define _export
#define _far
#define _near
#define _pascal

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint16_t UINT;
typedef int16_t BOOL;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t INT16;
// WPARAM keeps its 16 bits. LPARAM and LRESULT are pointer-sized so that a message can carry an
// address (a string for LB_ADDSTRING, a CREATESTRUCT for WM_CREATE) on a 64-bit host; every value the
// old code packs into them with MAKELONG still fits and reads back with LOWORD and HIWORD.
typedef uint16_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* PSTR;
typedef void* LPVOID;
typedef BYTE* LPBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef int* LPINT;
typedef BOOL* LPBOOL;
typedef DWORD COLORREF;

// Every handle is a 16-bit number; 0 means none.
typedef uint16_t HANDLE;
typedef HANDLE HWND;
typedef HANDLE HDC;
typedef HANDLE HGDIOBJ;
typedef HANDLE HBRUSH;
typedef HANDLE HPEN;
typedef HANDLE HFONT;
typedef HANDLE HBITMAP;
typedef HANDLE HRGN;
typedef HANDLE HPALETTE;
typedef HANDLE HMENU;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HTASK;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HACCEL;
typedef HANDLE HRSRC;
typedef HANDLE GLOBALHANDLE;
typedef uint16_t ATOM;
typedef int16_t HFILE;

#ifndef NULL
#define NULL 0
#endif
#ifndef FALSE  // GLib's are the same values
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif

#define MAKELONG(low, high) ((LONG)(((WORD)(low)) | (((DWORD)((WORD)(high))) << 16)))
#define MAKELPARAM(low, high) ((LPARAM)MAKELONG(low, high))
#define MAKELRESULT(low, high) ((LRESULT)MAKELONG(low, high))
#define MAKEWORD(low, high) ((WORD)(((BYTE)(low)) | (((WORD)((BYTE)(high))) << 8)))
#define LOWORD(l) ((WORD)((DWORD)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((w)&0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
#define MAKEINTATOM(i) ((LPCSTR)(uintptr_t)((WORD)(i)))
// A resource or atom name that is really a number lies below 0x10000.
#define IS_INTRESOURCE(p) ((((uintptr_t)(p)) >> 16) == 0)

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | (((WORD)((BYTE)(g))) << 8) | (((DWORD)((BYTE)(b))) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)(((WORD)(c)) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

struct POINT {
    int16_t x;
    int16_t y;
};
typedef POINT* LPPOINT;

struct SIZE {
    int16_t cx;
    int16_t cy;
};
typedef SIZE* LPSIZE;

struct RECT {
    int16_t left;
    int16_t top;
    int16_t right;
    int16_t bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

// Generic procedure address, as MakeProcInstance hands it out.
typedef void (*FARPROC)();
