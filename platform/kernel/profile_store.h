// The profiles this process has parsed, one copy per host file, each checked against the file's identity
// and change time before it is used, so a change made by another program shows at once (a file changed
// of late is read afresh each time, see StampIsSettled). Writers change a
// profile under an exclusive lock on its folder (read, change, replace), so writers in several processes
// never lose each other's entries; readers need no lock, as a replace is one rename.
#pragma once

#include <functional>
#include <string>

#include "kernel/ini_text.h"

namespace kernel {

// The parsed profile at host (empty when the file is missing or unreadable).
const IniText& CachedProfile(const std::string& host);
// The same for a profile named as programs name it (a bare name lies in the Windows directory): for
// reading many keys at once. It stays valid until the next profile call.
const IniText& ProfileOf(const char* file);

enum class ProfileChange { kWritten, kUnchanged, kFailed };
// Under the lock: reads the file afresh, lets change edit it (change returns whether it changed
// anything) and replaces the file. kFailed when the file cannot be read or replaced; the old file stays.
ProfileChange ChangeProfile(const std::string& host, const std::function<bool(IniText*)>& change);

// Forgets the parsed copy of one profile, or of all.
void ForgetProfile(const std::string& host);
void ForgetAllProfiles();

}  // namespace kernel
