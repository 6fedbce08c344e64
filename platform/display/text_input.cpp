/*
 * Converts each character by itself, so one that fails is counted and skipped while the rest still
 * become key events.
 */
#include "display/text_input.h"

#include <cstring>
#include <string>

#include "win16/kernel.h"

namespace display {

int TextInputEvents(const char* utf8, unsigned mods, std::vector<Event>* out) {
    int refused = 0;
    const size_t size = utf8 ? strlen(utf8) : 0;
    for (size_t at = 0; at < size;) {
        // One character: its lead byte and the continuation bytes after it.
        size_t length = 1;
        while (at + length < size && (static_cast<unsigned char>(utf8[at + length]) & 0xC0) == 0x80) ++length;
        // The bytes E2 82 AC 41 give a length of 3, then 1.
        const std::string one(utf8 + at, length);
        at += length;
        char bytes[8] = "";
        if (!Utf8ToAnsi(one.c_str(), bytes, sizeof bytes) || !bytes[0]) {
            ++refused;
            continue;
        }
        for (const char* c = bytes; *c; ++c) {
            Event key;
            key.kind = EventKind::KeyDown;
            // Where char is signed, 0xE9 would otherwise turn negative instead of 233.
            key.ch = static_cast<unsigned char>(*c);
            key.mods = mods;
            out->push_back(key);
            key.kind = EventKind::KeyUp;
            // The vector holds its own copy of the press, so clearing this leaves that intact.
            key.ch = 0;
            out->push_back(key);
        }
    }
    return refused;
}

}  // namespace display
