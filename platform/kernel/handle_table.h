// A table of objects named by 16-bit handles, for every part of the platform (memory blocks, GDI
// objects, windows, menus...).
//
// Handle values come from one pool shared by all tables, so a handle of one table is never a live
// handle of another: looking up a foreign handle fails. The pool hands out values round-robin, so a
// freed slot's next occupant gets a new value and a stale handle keeps failing until the whole
// 16-bit space has been used once more. 0, the values below 0x100 and those from 0xFFF0 up are never
// handles (where a window handle goes they stand for HWND_BOTTOM, HWND_BROADCAST and the like).
//
// Objects live behind unique pointers: a pointer from Get stays valid until its handle is removed.
// Single-threaded, like the rest of the platform. Do not add or remove while iterating with ForEach.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kernel {

namespace handle_pool {
// A new table's owner id (1..255); 0 when every id is taken. A destroyed table gives its id back
// after releasing all its values, so a new owner of the id finds none of them.
uint8_t NewOwner();
void ReleaseOwner(uint8_t owner);
// A fresh value for (owner, slot); 0 when the pool is exhausted.
uint16_t Reserve(uint8_t owner, uint16_t slot);
void Release(uint16_t value);
// The slot that value names for owner; false for 0, a free value or another owner's value.
bool Find(uint16_t value, uint8_t owner, uint16_t* slot);
}  // namespace handle_pool

template <typename T>
class HandleTable {
public:
    HandleTable() : owner_(handle_pool::NewOwner()) {}
    ~HandleTable() {
        Clear();
        handle_pool::ReleaseOwner(owner_);
    }
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Takes ownership of object and returns its new handle; 0 (and the object is destroyed) when
    // the table or the handle space is full.
    uint16_t Add(std::unique_ptr<T> object) {
        if (!object || owner_ == 0) return 0;
        uint16_t slot;
        if (!free_slots_.empty()) {
            slot = free_slots_.back();
        } else {
            if (slots_.size() >= 0xFFFF) return 0;
            slot = uint16_t(slots_.size());
        }
        uint16_t value = handle_pool::Reserve(owner_, slot);
        if (value == 0) return 0;
        if (slot == slots_.size()) {
            slots_.push_back(Slot{});
        } else {
            free_slots_.pop_back();
        }
        slots_[slot].handle = value;
        slots_[slot].object = std::move(object);
        ++size_;
        return value;
    }

    template <typename... Args>
    uint16_t Emplace(Args&&... args) {
        return Add(std::make_unique<T>(std::forward<Args>(args)...));
    }

    // The object of a live handle; null for 0, a stale handle or another table's handle.
    T* Get(uint16_t handle) const {
        uint16_t slot;
        if (!handle_pool::Find(handle, owner_, &slot) || slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[slot];
        return s.handle == handle ? s.object.get() : nullptr;
    }

    bool Contains(uint16_t handle) const { return Get(handle) != nullptr; }

    // Destroys the object; false when the handle is not live in this table.
    bool Remove(uint16_t handle) { return Take(handle) != nullptr; }

    // Gives the object back to the caller and frees its handle; null when the handle is not live.
    std::unique_ptr<T> Take(uint16_t handle) {
        if (!Get(handle)) return nullptr;
        uint16_t slot;
        handle_pool::Find(handle, owner_, &slot);
        handle_pool::Release(handle);
        Slot& s = slots_[slot];
        s.handle = 0;
        free_slots_.push_back(slot);
        --size_;
        return std::move(s.object);
    }

    size_t Size() const { return size_; }

    // Calls f(handle, object) for every live object, in slot order.
    template <typename F>
    void ForEach(F f) const {
        for (const Slot& s : slots_) {
            if (s.handle != 0) f(s.handle, *s.object);
        }
    }

    void Clear() {
        for (Slot& s : slots_) {
            if (s.handle != 0) handle_pool::Release(s.handle);
        }
        slots_.clear();
        free_slots_.clear();
        size_ = 0;
    }

private:
    struct Slot {
        uint16_t handle = 0;  // 0 while the slot is free
        std::unique_ptr<T> object;
    };
    uint8_t owner_;
    std::vector<Slot> slots_;
    std::vector<uint16_t> free_slots_;
    size_t size_ = 0;
};

}  // namespace kernel
