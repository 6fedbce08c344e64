// The sample card lists that ship with Drillo: capitals of Europe, Spanish and English words, and
// colours whose cards show a bitmap and play a wave of their own.
#pragma once

#include <string>

// Writes CAPITALS.CRD, SPANISH.CRD, COLOURS.CRD and the colours' BMP and WAV files into folder, a
// host folder, the card lists through the program's own writer. False, with a line on stderr, when
// one cannot be written. Sets up a platform prefix of its own (in a temporary folder) if
// WIN16_PREFIX is not set.
bool MakeSamples(const std::string& folder);
