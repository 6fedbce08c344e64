// Landlock, the Linux kernel's unprivileged sandbox, asked through its raw system calls: a ruleset
// that handles the write-type rights on files (write, truncate, make, remove, refer) and allows them
// only beneath a few folders. Reading and executing are not handled, so they stay free. A ruleset
// binds the calling thread and everything it starts from then on (threads, programs), for good; a
// second one layered on top can only narrow what the first allows.
#pragma once

#include <string>
#include <vector>

namespace kernel {

// The Landlock ABI version the running kernel offers; 0 without Landlock. WIN16_LANDLOCK_ABI=N in
// the environment caps it (0 pretends the kernel lacks Landlock), so the fallback can be tried.
int LandlockAbi();

// Restricts the calling thread's writes to beneath the folders (a folder that cannot be opened is
// left out) and the files (writes only, e.g. /dev/null). False with the reason in *why when the
// kernel refused; nothing is restricted then.
bool RestrictWritesBeneath(const std::vector<std::string>& folders, const std::vector<std::string>& files,
                           std::string* why);

}  // namespace kernel
