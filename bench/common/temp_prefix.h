// A platform prefix of a benchmark's own: a fresh temporary folder named by WIN16_PREFIX, with the
// platform's state started afresh, removed with everything in it at the end of the benchmark.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "win16.h"

namespace bench {

class TempPrefix {
public:
    explicit TempPrefix(const char* name) {
        std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
        folder_ = mkdtemp(pattern.data()) ? pattern : "";
        setenv("WIN16_PREFIX", folder_.c_str(), 1);
        ResetPlatformState();
    }
    ~TempPrefix() {
        ResetPlatformState();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    TempPrefix(const TempPrefix&) = delete;
    TempPrefix& operator=(const TempPrefix&) = delete;
    const std::string& folder() const { return folder_; }
    std::string Host(const std::string& relative) const { return folder_ + "/" + relative; }

private:
    std::string folder_;
};

}  // namespace bench
