#include "kernel/landlock.h"

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kernel {
namespace {

// The kernel's interface, declared from its documented values.
const long kCreateRuleset = 444;
const long kAddRule = 445;
const long kRestrictSelf = 446;
const uint32_t kCreateRulesetVersion = 1u << 0;
const int kRulePathBeneath = 1;

const uint64_t kWriteFile = 1ull << 1;
const uint64_t kRemoveDir = 1ull << 4;
const uint64_t kRemoveFile = 1ull << 5;
const uint64_t kMakeChar = 1ull << 6;
const uint64_t kMakeDir = 1ull << 7;
const uint64_t kMakeReg = 1ull << 8;
const uint64_t kMakeSock = 1ull << 9;
const uint64_t kMakeFifo = 1ull << 10;
const uint64_t kMakeBlock = 1ull << 11;
const uint64_t kMakeSym = 1ull << 12;
const uint64_t kRefer = 1ull << 13;     // ABI 2
const uint64_t kTruncate = 1ull << 14;  // ABI 3

// The first field of the kernel's ruleset attribute: the size handed over says which fields follow,
// and this one is all an ABI 1 kernel knows.
struct RulesetAttr {
    uint64_t handled_access_fs;
};

struct __attribute__((packed)) PathBeneathAttr {
    uint64_t allowed_access;
    int32_t parent_fd;
};

// The write-type rights the kernel of an ABI knows.
uint64_t WriteRights(int abi) {
    uint64_t rights = kWriteFile | kRemoveDir | kRemoveFile | kMakeChar | kMakeDir | kMakeReg | kMakeSock | kMakeFifo |
                      kMakeBlock | kMakeSym;
    if (abi >= 2) rights |= kRefer;
    if (abi >= 3) rights |= kTruncate;
    return rights;
}

bool AddRule(int ruleset, const std::string& path, uint64_t rights, int open_flags) {
    const int fd = open(path.c_str(), O_PATH | O_CLOEXEC | open_flags);
    if (fd < 0) return true;  // nothing there to allow
    PathBeneathAttr rule = {rights, fd};
    const long done = syscall(kAddRule, ruleset, kRulePathBeneath, &rule, 0);
    close(fd);
    return done == 0;
}

}  // namespace

int LandlockAbi() {
    const long abi = syscall(kCreateRuleset, nullptr, 0, kCreateRulesetVersion);
    const int offered = abi < 0 ? 0 : int(abi);
    const char* cap = getenv("WIN16_LANDLOCK_ABI");
    if (cap && *cap) {
        const int limit = atoi(cap);
        if (limit >= 0 && limit < offered) return limit;
    }
    return offered;
}

bool RestrictWritesBeneath(const std::vector<std::string>& folders, const std::vector<std::string>& files,
                           std::string* why) {
    const int abi = LandlockAbi();
    if (abi <= 0) {
        *why = "the kernel offers no Landlock";
        return false;
    }
    const uint64_t rights = WriteRights(abi);
    RulesetAttr attr = {rights};
    const int ruleset = int(syscall(kCreateRuleset, &attr, sizeof attr, 0));
    if (ruleset < 0) {
        *why = std::string("landlock_create_ruleset: ") + strerror(errno);
        return false;
    }
    bool added = true;
    for (const std::string& folder : folders) added = added && AddRule(ruleset, folder, rights, O_DIRECTORY);
    // A file takes only the rights of a file: writing it and, where the ABI knows it, truncating it.
    for (const std::string& file : files) added = added && AddRule(ruleset, file, rights & (kWriteFile | kTruncate), 0);
    if (!added) *why = std::string("landlock_add_rule: ") + strerror(errno);
    // Without no_new_privs an unprivileged process may not restrict itself (a set-user-ID program it
    // starts would run under rules its owner did not choose).
    if (added && prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        *why = std::string("PR_SET_NO_NEW_PRIVS: ") + strerror(errno);
        added = false;
    }
    if (added && syscall(kRestrictSelf, ruleset, 0) != 0) {
        *why = std::string("landlock_restrict_self: ") + strerror(errno);
        added = false;
    }
    close(ruleset);
    return added;
}

}  // namespace kernel
