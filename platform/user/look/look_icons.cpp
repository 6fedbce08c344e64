// The system icons, drawn 32 x 32: the stop sign, the question, the exclamation and the information
// marks of message boxes, and the plain application window.
#include "user/look/look.h"
#include "win16/kernel.h"
#include "win16/resources.h"
#include "user/resource_lookup.h"

namespace look {

namespace {

// Circle and StopSign draw their figures through this helper. A count of zero means that points
// holds two opposite corners of an ellipse's bounding box; otherwise it holds that many polygon
// vertices. DrawSystemIcon picks the figure, and Mark then letters it, so the figure has to come
// first or it would cover the text.
void Shape(HDC hdc, COLORREF fill, COLORREF outline, const POINT* points, int count) {
    HBRUSH brush = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, outline);
    HGDIOBJ old_brush = SelectObject(hdc, brush);
    HGDIOBJ old_pen = SelectObject(hdc, pen);
    if (count == 0) Ellipse(hdc, points[0].x, points[0].y, points[1].x, points[1].y);
    else Polygon(hdc, points, count);
    // The old brush and pen go back before the deletes, because a GDI object must not be deleted
    // while it is selected into a DC.
    SelectObject(hdc, old_brush);
    SelectObject(hdc, old_pen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void Circle(HDC hdc, int x, int y, COLORREF fill, COLORREF outline) {
    // One pixel in from each edge of the 32-pixel cell: for x = 100 the box runs from 101 to 131.
    POINT box[2] = {{int16_t(x + 1), int16_t(y + 1)}, {int16_t(x + 31), int16_t(y + 31)}};
    Shape(hdc, fill, outline, box, 0);
}

// A mark centred in the icon, in a bold sans-serif face.
void Mark(HDC hdc, int x, int y, const char* text, int height, COLORREF color) {
    // A negative height asks for the height of the characters instead of the whole text cell.
    HFONT font = CreateFont(-height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                            "Helv");
    HGDIOBJ old = SelectObject(hdc, font);
    // Without this the text would paint its background colour over the figure.
    int old_mode = SetBkMode(hdc, TRANSPARENT);
    COLORREF old_color = SetTextColor(hdc, color);
    RECT r{int16_t(x), int16_t(y), int16_t(x + 32), int16_t(y + 32)};
    DrawText(hdc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(hdc, old_color);
    SetBkMode(hdc, old_mode);
    SelectObject(hdc, old);
    DeleteObject(font);
}

void StopSign(HDC hdc, int x, int y) {
    auto at = [x, y](int px, int py) { return POINT{int16_t(x + px), int16_t(y + py)}; };
    POINT outer[8] = {at(10, 1), at(22, 1), at(31, 10), at(31, 22), at(22, 31), at(10, 31), at(1, 22), at(1, 10)};
    POINT inner[8] = {at(11, 3), at(21, 3), at(29, 11), at(29, 21), at(21, 29), at(11, 29), at(3, 21), at(3, 11)};
    // The black octagon goes down first. Its top edge is at y + 1 and the inner one's at y + 3, so
    // two black rows stay visible above the white outline.
    Shape(hdc, RGB(0, 0, 0), RGB(0, 0, 0), outer, 8);
    Shape(hdc, RGB(255, 0, 0), RGB(255, 255, 255), inner, 8);
    Mark(hdc, x, y, "STOP", 9, RGB(255, 255, 255));
}

void ApplicationWindow(HDC hdc, int x, int y) {
    RECT frame{int16_t(x + 2), int16_t(y + 4), int16_t(x + 30), int16_t(y + 28)};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 128));
    FillRect(hdc, &frame, white);
    FrameRect(hdc, &frame, black);
    // The title strip lies inside the frame: it ends before x + 29, the column that holds the
    // frame's right line.
    RECT title{int16_t(x + 3), int16_t(y + 5), int16_t(x + 29), int16_t(y + 10)};
    FillRect(hdc, &title, blue);
    DeleteObject(white);
    DeleteObject(black);
    DeleteObject(blue);
}

}  // namespace

void DrawSystemIcon(HDC hdc, int x, int y, LPCSTR which) {
    if (ResourceNameMatches(IDI_HAND, which)) {
        StopSign(hdc, x, y);
    } else if (ResourceNameMatches(IDI_QUESTION, which)) {
        Circle(hdc, x, y, RGB(255, 255, 255), RGB(0, 0, 0));
        Mark(hdc, x, y, "?", 24, RGB(0, 128, 0));
    } else if (ResourceNameMatches(IDI_EXCLAMATION, which)) {
        Circle(hdc, x, y, RGB(255, 255, 0), RGB(0, 0, 0));
        Mark(hdc, x, y, "!", 24, RGB(0, 0, 0));
    } else if (ResourceNameMatches(IDI_ASTERISK, which)) {
        Circle(hdc, x, y, RGB(255, 255, 255), RGB(0, 0, 0));
        Mark(hdc, x, y, "i", 24, RGB(0, 0, 255));
    } else {
        // A name that matches none of the four marks gets the window, so there is no failure
        // result.
        ApplicationWindow(hdc, x, y);
    }
}

}  // namespace look
