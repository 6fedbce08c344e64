// The two small protobuf messages of a current Anki package: its "meta" file (PackageMetadata, whose
// field 1 is the version) and its media list (MediaEntries: field 1 repeated MediaEntry, each with
// name = 1 and, when its file in the zip is not named by its place in the list, legacy_zip_filename
// = 255). A varint walk reads them; nothing else of protobuf is needed.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace cards {

// The version of a "meta" file (1 and 2 the older forms, 3 the current one); false when the bytes are
// no such message.
bool ReadPackageVersion(const std::string& bytes, uint64_t* version);

// Media names to the names of their files in the zip ("0", "1", ...); false when the bytes are no
// MediaEntries message.
bool ReadMediaEntries(const std::string& bytes, std::map<std::string, std::string>* files);

// Whether a current collection's note type config (Notetype.Config, whose field 1 is its kind: 0
// normal, 1 cloze) is of the cloze kind.
bool NotetypeIsCloze(const std::string& config);

}  // namespace cards
