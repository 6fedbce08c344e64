#include "script_form.h"

#include <algorithm>

namespace brevixdisk {

const char kInvertedMarker[] = "&C!~Kx";

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

std::string Complement(const std::string& bytes) {
    std::string out = bytes;
    for (char& c : out) c = char(~static_cast<unsigned char>(c));
    return out;
}

}  // namespace

size_t InvertedStart(const std::string& script) {
    size_t start = sizeof kInvertedMarker - 1;
    if (start >= script.size()) return start;
    // The marker's own line break, CR LF or one CR or LF, is stored as it is.
    return start + (script.compare(start, 2, "\r\n") == 0 ? 2 : 1);
}

bool IsInverted(const std::string& script) {
    // Brevix's reader takes a comment off the first line before it compares it with the marker.
    std::string marker = kInvertedMarker;
    return script.compare(0, marker.size(), marker) == 0 &&
           (script.size() == marker.size() || IsBreak(script[marker.size()]) || script[marker.size()] == ';');
}

std::string PlainScript(const std::string& script) {
    if (!IsInverted(script)) return script;
    return Complement(script.substr(std::min(InvertedStart(script), script.size())));
}

bool InvertScript(const std::string& plain, std::string* inverted, std::string* why) {
    if (IsInverted(plain)) {
        *why = "the script is in inverted form already";
        return false;
    }
    *inverted = std::string(kInvertedMarker) + "\r\n" + Complement(plain);
    return true;
}

}  // namespace brevixdisk
