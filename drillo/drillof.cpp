// Card list files.
#include "drillof.h"

#include "drillo.h"

int FileMessage(HWND hwnd) {
    int answer = MessageBox(hwnd, "Save current card list?", "Quizzle", MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) SendMessage(hwnd, WM_COMMAND, IDM_SAVE, 0);
    return answer;
}
