// The one pool of handle values behind every HandleTable. Plain arrays with static storage, so the
// pool exists before any table is constructed and after the last one is destroyed.
#include "kernel/handle_table.h"

namespace kernel {
namespace handle_pool {
namespace {
uint8_t owners[0x10000];  // 0: the value is free
uint16_t slots[0x10000];
uint16_t cursor = 0;  // the value handed out last
// Values below kFirst and above kLast stand for something else where a window handle goes
// (HWND_BOTTOM is 1, HWND_BROADCAST 0xFFFF, HWND_TOPMOST -1 ...): no table hands them out.
constexpr uint16_t kFirst = 0x0100, kLast = 0xFFEF;
bool owner_taken[256];  // [0] is never used
}  // namespace

uint8_t NewOwner() {
    for (unsigned id = 1; id < 256; ++id) {
        if (!owner_taken[id]) {
            owner_taken[id] = true;
            return uint8_t(id);
        }
    }
    return 0;
}

void ReleaseOwner(uint8_t owner) { owner_taken[owner] = false; }

uint16_t Reserve(uint8_t owner, uint16_t slot) {
    if (owner == 0) return 0;
    for (unsigned tries = 0; tries < kLast - kFirst + 1; ++tries) {
        cursor = cursor < kFirst || cursor >= kLast ? kFirst : uint16_t(cursor + 1);
        if (owners[cursor] == 0) {
            owners[cursor] = owner;
            slots[cursor] = slot;
            return cursor;
        }
    }
    return 0;
}

void Release(uint16_t value) {
    if (value != 0) owners[value] = 0;
}

bool Find(uint16_t value, uint8_t owner, uint16_t* slot) {
    if (value == 0 || owner == 0 || owners[value] != owner) return false;
    *slot = slots[value];
    return true;
}

}  // namespace handle_pool
}  // namespace kernel
