#include "script_form.h"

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

bool IsInverted(const std::string& script) {
    std::string marker = kInvertedMarker;
    return script.compare(0, marker.size(), marker) == 0 &&
           (script.size() == marker.size() || IsBreak(script[marker.size()]));
}

std::string PlainScript(const std::string& script) {
    if (!IsInverted(script)) return script;
    // The reader takes the whole run of line breaks after the marker as they are stored.
    size_t start = sizeof kInvertedMarker - 1;
    while (start < script.size() && IsBreak(script[start])) ++start;
    return Complement(script.substr(start));
}

bool InvertScript(const std::string& plain, std::string* inverted, std::string* why) {
    if (IsInverted(plain)) {
        *why = "the script is in inverted form already";
        return false;
    }
    if (!plain.empty()) {
        unsigned char first = static_cast<unsigned char>(~static_cast<unsigned char>(plain[0]));
        if (IsBreak(char(first)) || first == 0) {
            *why = "its first byte cannot follow the marker line in inverted form";
            return false;
        }
    }
    *inverted = std::string(kInvertedMarker) + "\r\n" + Complement(plain);
    return true;
}

}  // namespace brevixdisk
