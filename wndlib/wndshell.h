// The shell's wrappers: window class registration, the main window and its message loop, the menu,
// modal dialogs and help.
#pragma once

#include "win16.h"

// Wraps the steps of a windowed program: a window class is filled in and registered, a window of
// that class is created and shown, and a message loop runs until WM_QUIT. Registration has to
// precede Create, which refers to the class by name. The window types build on one another, adding
// creation, a loop and accelerators around one shared hwnd. The menu, help and dialog wrappers
// stand apart and work on a window handle given to them.
class WND_CLASS {
public:
    WNDCLASS wc;

    WND_CLASS(HINSTANCE instance, LPCSTR classname, WNDPROC proc) {
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = proc;
        wc.cbClsExtra = 0;
        wc.cbWndExtra = 0;
        wc.hInstance = instance;
        wc.hIcon = ::LoadIcon(0, IDI_APPLICATION);
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        // Windows takes a system colour in place of a brush only as its index plus 1, which keeps
        // index 0 distinct from a null brush.
        wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
        wc.lpszMenuName = 0;
        // Only the pointer is stored, so the name must stay valid while this object uses it.
        wc.lpszClassName = classname;
    }

    // Call it before LoadIcon, which searches the instance stored at that moment.
    virtual void hInstance(HINSTANCE instance) { wc.hInstance = instance; }
    void style(WORD value) { wc.style = value; }
    // The icon and the menu resources named like the class.
    void LoadIcon() { wc.hIcon = ::LoadIcon(wc.hInstance, wc.lpszClassName); }
    void lpszMenuName() { wc.lpszMenuName = wc.lpszClassName; }
    // Only the first running copy registers the class.
    ATOM Register(HINSTANCE hprevinstance) { return hprevinstance ? 0 : RegisterClass(&wc); }
};

// Holds a window handle without owning it: destroying the object leaves the window open.
class BASEWINDOW_CLASS {
public:
    HWND hwnd;

    BASEWINDOW_CLASS() : hwnd(0) {}
    explicit BASEWINDOW_CLASS(HWND window) : hwnd(window) {}

    HWND Gethwnd() { return hwnd; }
    void Sethwnd(HWND window) { hwnd = window; }
    void SetWindowText(LPCSTR text) { ::SetWindowText(hwnd, text); }
    // The command's handler has finished by the time this returns, because SendMessage does not
    // queue. An lparam of 0 makes the command look like a menu choice.
    LRESULT SendCommand(WORD id, LPARAM lparam) { return SendMessage(hwnd, WM_COMMAND, id, lparam); }
};

// A window made with CreateWindow from the parameters in wnd.
class WINDOW_CLASS : public BASEWINDOW_CLASS {
public:
    // The setters only fill this in; a change made after Create does not reach the existing
    // window. The strings are held as pointers and must last until Create.
    struct {
        LPCSTR lpClassName;
        LPCSTR lpWindowName;
        void* lpParam;
        DWORD dwStyle;
        int16_t X;
        int16_t Y;
        int16_t nWidth;
        int16_t nHeight;
        HWND hWndParent;
        HMENU hMenu;
        HINSTANCE hInstance;
    } wnd;

    WINDOW_CLASS(HINSTANCE instance, LPCSTR classname) {
        wnd.lpClassName = classname;
        wnd.lpWindowName = 0;
        wnd.lpParam = 0;
        wnd.dwStyle = WS_OVERLAPPEDWINDOW;
        wnd.X = CW_USEDEFAULT;
        wnd.Y = CW_USEDEFAULT;
        wnd.nWidth = CW_USEDEFAULT;
        wnd.nHeight = CW_USEDEFAULT;
        wnd.hWndParent = 0;
        wnd.hMenu = 0;
        wnd.hInstance = instance;
    }

    void Setwindowname(LPCSTR name) { wnd.lpWindowName = name; }
    void Setstyle(DWORD style) { wnd.dwStyle = style; }
    void Setparent(HWND parent) { wnd.hWndParent = parent; }
    void Setmenu(HMENU menu) { wnd.hMenu = menu; }
    void Setparam(void* param) { wnd.lpParam = param; }
    // Takes a width and a height, not a right and bottom edge; each value is cut to 16 bits.
    void Setposition(int x, int y, int width, int height) {
        wnd.X = int16_t(x);
        wnd.Y = int16_t(y);
        wnd.nWidth = int16_t(width);
        wnd.nHeight = int16_t(height);
    }
    HWND Create() {
        // hwnd is assigned only when CreateWindow returns, so a window procedure handling
        // WM_CREATE still finds the old value here. On failure it becomes 0.
        hwnd = CreateWindow(wnd.lpClassName, wnd.lpWindowName, wnd.dwStyle, wnd.X, wnd.Y, wnd.nWidth, wnd.nHeight,
                            wnd.hWndParent, wnd.hMenu, wnd.hInstance, wnd.lpParam);
        return hwnd;
    }
    void Display(int show) {
        ShowWindow(hwnd, show);
        // Sends WM_PAINT directly when something needs painting, so the first picture appears
        // before the message loop starts.
        UpdateWindow(hwnd);
    }
    void DisplayMaximized() { Display(SW_SHOWMAXIMIZED); }
};

class WINDOWMESSAGE_CLASS : public WINDOW_CLASS {
public:
    MSG msg;

    WINDOWMESSAGE_CLASS(HINSTANCE instance, LPCSTR classname) : WINDOW_CLASS(instance, classname), msg() {}

    // The plain message loop; returns the quit code.
    int Message() {
        // GetMessage returns 0 for WM_QUIT, whose wParam carries the value given to
        // PostQuitMessage.
        while (GetMessage(&msg, 0, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return int(msg.wParam);
    }
};

class WINDOWACCEL_CLASS : public WINDOWMESSAGE_CLASS {
public:
    HACCEL haccel;

    WINDOWACCEL_CLASS(HINSTANCE instance, LPCSTR classname) : WINDOWMESSAGE_CLASS(instance, classname), haccel(0) {}

    // The accelerator table named like the class.
    HACCEL LoadAccelerators() {
        haccel = ::LoadAccelerators(wnd.hInstance, wnd.lpClassName);
        return haccel;
    }
    // The message loop of every window of the task, with the accelerators translated for the main
    // window; returns the quit code.
    int AccelMessage() {
        while (GetMessage(&msg, 0, 0, 0)) {
            // A translated key has already been sent to hwnd as a command, so dispatching it too
            // would handle it twice. With no table loaded this is the plain loop. Create must have
            // set hwnd before accelerators can reach the main window.
            if (haccel && TranslateAccelerator(hwnd, haccel, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        return int(msg.wParam);
    }
};

class HELP_CLASS {
public:
    HWND hwnd;
    LPCSTR helpfile;

    HELP_CLASS(HWND window, LPCSTR file) : hwnd(window), helpfile(file) {}

    BOOL HelpIndex() { return WinHelp(hwnd, helpfile, HELP_INDEX, 0); }
    BOOL Help(DWORD context) { return WinHelp(hwnd, helpfile, HELP_CONTEXT, context); }
    // Tells the help program that this window no longer needs it, so pass the same window that
    // asked for help.
    BOOL Quit() { return WinHelp(hwnd, helpfile, HELP_QUIT, 0); }
};

class MENU_CLASS {
public:
    HMENU hmenu;
    HWND hwnd;

    explicit MENU_CLASS(HWND window) : hmenu(0), hwnd(window) {}

    // Call this before EnableItem or CheckItem, which use the stored handle, and again after the
    // window is given another menu.
    HMENU Get() {
        hmenu = GetMenu(hwnd);
        return hmenu;
    }
    // The id is a command id unless flags include MF_BYPOSITION, since MF_BYCOMMAND is 0.
    BOOL EnableItem(UINT id, UINT flags) { return EnableMenuItem(hmenu, id, flags); }
    BOOL CheckItem(UINT id, UINT flags) { return CheckMenuItem(hmenu, id, flags); }
};

// A modal dialog run from a template, with a procedure instance that lives for the one call.
class DIALOGBOX_CLASS {
public:
    HINSTANCE hinstance;
    HWND hwnd;
    HWND hdlg;
    FARPROC DialogBoxFN;
    int16_t value;

    DIALOGBOX_CLASS(HINSTANCE instance, HWND owner)
        : hinstance(instance), hwnd(owner), hdlg(0), DialogBoxFN(0), value(0) {}

    int16_t DialogBox(DLGPROC procedure, LPCSTR templatename) {
        DialogBoxFN = MakeProcInstance(FARPROC(procedure), hinstance);
        // Returns only after the dialog has closed, so the procedure instance can be freed next.
        // The value is what the dialog procedure gave EndDialog, cut to 16 bits, or -1 when the
        // dialog could not be created.
        value = int16_t(::DialogBox(hinstance, templatename, hwnd, DLGPROC(DialogBoxFN)));
        FreeProcInstance(DialogBoxFN);
        DialogBoxFN = 0;
        return value;
    }
    // Works as DialogBox does, and param reaches the dialog procedure as the lParam of
    // WM_INITDIALOG.
    int16_t DialogBoxParam(DLGPROC procedure, LPCSTR templatename, LPARAM param) {
        DialogBoxFN = MakeProcInstance(FARPROC(procedure), hinstance);
        value = int16_t(::DialogBoxParam(hinstance, templatename, hwnd, DLGPROC(DialogBoxFN), param));
        FreeProcInstance(DialogBoxFN);
        DialogBoxFN = 0;
        return value;
    }
    int16_t Getvalue() { return value; }
};
