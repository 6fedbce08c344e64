// The write policy: a program that runs what it did not write (an installer following a script from a
// disk) asks for its writes to be confined. While they are, every file the platform creates, opens for
// writing, replaces, renames or removes, every directory it makes or removes, every profile it writes
// and every program it starts must lie on drive C: or on a drive mapped to a folder inside the prefix.
// Reading stays allowed everywhere. Each refusal names the host path in the debug output.
//
// The check here gives the clear refusal of a program's own file call. What holds when the check is
// bypassed (a program the confined one starts) is the kernel's: ConfineWrites puts the calling thread,
// and every thread and program it starts afterwards, under a Landlock ruleset (landlock.h) that allows
// writes only beneath the folders of ConfinementFolders. Without Landlock the check is all there is,
// and the debug output says so once.
//
// The prefix's state folder (StateFolder) is no place for a program's file calls, confined or not:
// the platform writes there only for itself (an installer's uninstall records).
#pragma once

#include <string>
#include <vector>

namespace kernel {

// The switch alone, without Landlock (the harness's settings reset, tests of the check).
void SetWritesConfined(bool confined);
bool WritesConfined();

// The folders a confined process may write beneath: drive C:, the drives mapped inside the prefix,
// the desktop-entry folders the shell writes, the temporary folder ($TMPDIR, else /tmp) and, until
// ShutStateFolder, the state folder. Host paths with every link followed; those missing are made.
std::vector<std::string> ConfinementFolders();

// The folder of ConfinementFolders that host_path lies beneath, as the path is written (the nearest
// one), or empty when it lies beneath none. Whatever the host path does not say of it (links in the
// folder's own path) is the user's setting and trusted; what lies below it is opened by HostFolder
// without following a link. Nothing is made.
std::string ConfinementRootOf(const std::string& host_path);

// The prefix's state folder: <prefix>/uninstall, where the prefix is $WIN16_PREFIX, else the data
// folder that holds drive C:. Made on demand (while confined, ConfineWrites has made it); empty when it
// cannot be made.
std::string StateFolder();

// Shuts the state folder to every later writer of the calling thread and what it starts: a second
// Landlock ruleset, the first without the state folder. Descriptors open already keep working (an
// installer opens its record first). False when the kernel could not do it (no Landlock, a state
// folder inside one of the other folders); the debug output says why.
bool ShutStateFolder();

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
