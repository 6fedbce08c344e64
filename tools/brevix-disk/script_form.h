// The two forms of an installation script: plain text, or the inverted form (the marker line
// "&C!~Kx", then every byte complemented).
#pragma once

#include <string>

namespace brevixdisk {

extern const char kInvertedMarker[];  // "&C!~Kx"

// Whether a script's bytes are in the inverted form (their first line, without its comment, is the
// marker).
bool IsInverted(const std::string& script);
// Where the complemented bytes of an inverted script begin: one byte past the marker, or two after a
// CR LF (a comment after the marker is read complemented, as Brevix reads it).
size_t InvertedStart(const std::string& script);

// The plain text of a script in either form.
std::string PlainScript(const std::string& script);

// The inverted form of a plain script: the marker, CR LF, then the complemented bytes. False (and
// *why set) for a script that is inverted already.
bool InvertScript(const std::string& plain, std::string* inverted, std::string* why);

}  // namespace brevixdisk
