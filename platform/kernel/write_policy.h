// The write policy: a program that runs what it did not write (an installer following a script from a
// disk) asks for its writes to be confined. While they are, every file the platform creates, opens for
// writing, replaces, renames or removes, every directory it makes or removes, every profile it writes
// and every program it starts must lie on drive C: or on a drive mapped to a folder inside the prefix.
// Reading stays allowed everywhere. Each refusal names the host path in the debug output.
#pragma once

#include <string>

namespace kernel {

void SetWritesConfined(bool confined);
bool WritesConfined();

// Whether the entry at a host path may be created, written, replaced or removed; "what" names the
// operation in the refusal's debug line ("create", "make directory", ...).
bool MayWriteHost(const std::string& host_path, const char* what);
// The same for the entry name in the folder open as folder_fd (name_is_link: the entry there is a
// link, which is followed): the folder is judged as it is open, so no link moved meanwhile can take
// the write elsewhere. host_path names the entry in a refusal.
bool MayWriteAt(int folder_fd, const std::string& name, bool name_is_link, const std::string& host_path,
                const char* what);
// Whether the program (or the document an item opens) at a host path may be started.
bool MayStartHost(const std::string& host_path);

// Whether a host path lies inside the folders writes are confined to, after every link on the way,
// the last name's too, is followed (false when a folder on the way does not exist).
bool InsideConfinement(const std::string& host_path);

}  // namespace kernel
