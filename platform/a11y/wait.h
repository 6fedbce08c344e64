// GLib's main context iterated from USER's event wait. While USER sleeps in the driver, a watch
// thread polls the context's descriptors and wakes the driver when one is ready; the context is then
// checked and dispatched on USER's own thread, so every answer to the bus runs where USER runs.
#pragma once

namespace a11y {

bool StartWaiting();
void StopWaiting();

}  // namespace a11y
