// Install records: what an installer did, kept where no program's file call reaches (the state
// folder, outside every drive), one file per destination. The installer reads, appends to and
// removes its own through the calls of win16/kernel.h (OpenInstallRecord and the rest); this is the
// platform's side of them.
#pragma once

#include <string>

namespace kernel {

// The folder the records lie in: the prefix's state folder (write_policy.h), made on demand; empty
// when it cannot be made.
std::string InstallRecordFolder();
// The record's file name for a destination (its DOS path, case and trailing backslashes aside): the
// destination's letters and digits, then a hash of it, so two destinations never share a record.
std::string InstallRecordName(const std::string& destination);
// Whether this process has opened an install record: it is an installer.
bool KeepsInstallRecords();
// The destination of the installation that holds a DOS path: the nearest folder above it that has a
// record, as written in the record's name (upper case); empty when none. The desktop's entries of
// the items an installer adds offer to take that installation back.
std::string InstallationHolding(const std::string& dos_path);

}  // namespace kernel
