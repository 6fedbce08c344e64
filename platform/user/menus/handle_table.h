// A table of objects behind 16-bit handles. A handle is not given out again until the counter has
// gone round all 65535 values, so a stale handle finds nothing instead of a newer object.
#pragma once

#include <memory>
#include <unordered_map>

#include "win16/types.h"

namespace menus {

template <typename T>
class HandleTable {
public:
    // 0 when every handle is in use.
    HANDLE Add(std::unique_ptr<T> object) {
        for (int tries = 0; tries < 0xFFFF; ++tries) {
            HANDLE candidate = next_;
            next_ = HANDLE(next_ == 0xFFFF ? 1 : next_ + 1);
            if (objects_.count(candidate) == 0) {
                objects_[candidate] = std::move(object);
                return candidate;
            }
        }
        return 0;
    }
    T* Get(HANDLE handle) const {
        auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : it->second.get();
    }
    bool Remove(HANDLE handle) { return objects_.erase(handle) != 0; }

private:
    std::unordered_map<HANDLE, std::unique_ptr<T>> objects_;
    HANDLE next_ = 1;
};

}  // namespace menus
