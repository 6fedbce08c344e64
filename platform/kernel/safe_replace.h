// Replacing a host file safely: the new bytes go to a temporary file beside the target, and only a
// whole, synced file takes the target's place, in one rename. A reader sees the old file or the new
// one, never a part; a writer that fails or dies leaves the target as it was.
//
// The temporary is a file with no name in the target's folder (O_TMPFILE), linked in under the
// target's name when the target does not exist yet; otherwise, and on file systems that cannot make
// such files, it is `.~w16.<host>.<pid>.<random>` in the target's folder: a dot name (hidden from DOS
// listings), created exclusively, never guessed by another writer, and carrying its writer's host and
// process so that whoever writes into the folder next can tell a dead writer's leftover and remove it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "kernel/host_folder.h"

namespace kernel {

class HostReplacement {
public:
    HostReplacement() = default;
    ~HostReplacement() { Discard(); }
    HostReplacement(const HostReplacement&) = delete;
    HostReplacement& operator=(const HostReplacement&) = delete;

    // Creates the temporary beside target, with new_file_mode (the umask applied) for a target that
    // does not exist yet, and removes the folder's leftover temporaries whose writer is gone (same
    // host, no such process). False with *dos_error set when no temporary can be made.
    bool Begin(const std::string& target, mode_t new_file_mode, int* dos_error);
    // Begin for the entry name of an open folder (a single name), which the replacement takes over
    // (closed on failure too).
    bool BeginIn(HostFolder folder, const std::string& name, mode_t new_file_mode, int* dos_error);
    // Where the caller writes the whole new file; -1 when not begun.
    int fd() const { return fd_; }
    // The temporary's path while it has a name; empty while it has none.
    std::string temporary_path() const;
    // The host's error number (errno) of the last failure, for messages to a host user.
    int host_error() const { return host_error_; }
    // Syncs the temporary, gives it the old file's mode, renames it over the target (a link at the
    // target is replaced, never followed) and syncs the folder. On failure the target is as it was
    // and the temporary is gone. Either way the replacement is over.
    bool Commit(int* dos_error);
    // Closes and removes the temporary; the target stays as it was.
    void Discard();

    // Commit's steps, for CommitTogether; each false with the replacement discarded on failure.
    // Seal gives the temporary the old file's mode (a directory at the target is refused); Sync puts
    // its bytes on the disk; Place closes it and renames it over the target, keeping the folder open
    // for SyncFolder; Abandon discards it for a failure found elsewhere (a sync of its file system).
    bool Seal(int* dos_error);
    bool Sync(int* dos_error);
    bool Place(int* dos_error);
    bool Abandon(int host_error, int* dos_error);
    const HostFolder& folder() const { return folder_; }

private:
    void Named(const std::string& name);
    // Gives the unnamed temporary the target's name, or a temporary's when a file is there.
    bool LinkUnnamed(int* dos_error);

    HostFolder folder_;
    std::string target_;
    std::string temporary_name_;
    int fd_ = -1;
    int host_error_ = 0;
};

// Commits the replacements together: each as Commit does, but the bytes of a batch that is not small
// go to the disk in one sync of their file system, and each folder is synced once. errors[i]: 0 when
// batch[i] took its target's place, else the DOS error (that target is as it was).
void CommitTogether(const std::vector<HostReplacement*>& batch, std::vector<int>* errors);

// Replaces the file at path by data through a HostReplacement (a new file gets mode 0666 less the
// umask). False when the data could not be put in place (with the host's errno in *host_error when
// asked); the old file then stays whole.
bool ReplaceHostFile(const std::string& path, const std::string& data, int* host_error = nullptr);

// The start of the temporaries' names that process pid of this host makes: ".~w16.<host>.<pid>.".
std::string TemporaryPrefixOf(pid_t pid);
// For tests: where the random part of the names comes from (null: the system's random source).
void SetReplacementRandomForTest(unsigned long long (*source)());
// For tests of the named temporaries: every replacement gets one, as where unnamed files cannot be made.
void SetNamedTemporariesOnlyForTest(bool on);

}  // namespace kernel
