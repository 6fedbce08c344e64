// USER's side of the accessibility bridge: starts it when the platform's setting allows it, and lends
// it the event wait, the screen's place on the host and the children's tab order.
#include "a11y/a11y.h"
#include "display/driver.h"
#include "gdi/text_observer.h"
#include "kernel/settings.h"
#include "user/core.h"
#include "user/dialogs/dialog_internal.h"
#include "user/user_internal.h"

namespace user {

namespace {
display::DisplayDriver* woken = nullptr;

void Wake() {
    if (woken && woken->wake) woken->wake();
}

bool HostPlace(int* x, int* y, int* scale) { return woken && woken->host_place && woken->host_place(x, y, scale); }

// A dialog's controls in their tab order; another window's children in the order they were made.
int TabOrder(HWND parent, HWND* out, int capacity) {
    const std::vector<HWND> order = dialogs::StateOf(parent) ? dialogs::Controls(parent) : ChildWindows(parent);
    for (int i = 0; i < capacity && i < int(order.size()); ++i) out[i] = order[size_t(i)];
    return int(order.size());
}

void TextDrawn(HDC hdc, const char* text, int length) {
    HWND hwnd = WindowOfClientDC(hdc);
    if (hwnd) a11y::TextDrawn(hwnd, text, length);
}
}  // namespace

void StartAccessibility(display::DisplayDriver* driver) {
    // Only a driver that can be woken from another thread can serve the bus while it waits; the
    // headless driver (tests) has no one to read it.
    if (!driver || !driver->wake || kernel::PlatformSettingInRange("accessibility", 1, 0, 1) == 0) return;
    woken = driver;
    if (!a11y::Start(a11y::Host{Wake, HostPlace, TabOrder})) {
        woken = nullptr;
        return;
    }
    gdi::SetTextObserver(TextDrawn);
}

void StopAccessibility() {
    gdi::SetTextObserver(nullptr);
    a11y::Stop();
    woken = nullptr;
}

}  // namespace user
