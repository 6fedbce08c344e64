// The rows a face's glyphs reach at a size (GlyphRows), kept on disk between runs: finding them loads
// and hints dozens of glyphs, a millisecond at every start for the few fonts a program's first window
// uses. One line per face file, size and load flags, in the platform's cache folder; a line is only
// used for the very file it was made from (its size, change time and identity), this FreeType and
// its properties. A damaged line is not used, and a missing or unwritable file only costs the time.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>
#include <string>

#include "gdi/font_extents.h"

namespace gdi {

// The key of the rows of a face at its current size for these flags; empty when they cannot be kept
// (the file cannot be examined, or its name would not fit a line).
std::string RowsKey(FT_Face face, const std::string& file, bool oem, int code_page, FT_Int32 flags);

// The rows kept for a key, read from the cache file at the first call.
std::optional<InkRows> StoredRows(const std::string& key);
// Keeps rows for a key, for this process and the next.
void StoreRows(const std::string& key, const InkRows& rows);

// The cache file's host path ("" when there is no cache folder), and forgetting what was read of it.
std::string RowsStorePath();
void ForgetStoredRows();

}  // namespace gdi
