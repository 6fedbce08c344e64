// USER's one handle table, as GDI has one for its objects: windows, menus and accelerator tables take
// their handles from it, so a handle of one kind is never a live handle of another, and a stale handle
// is refused for long (kernel::HandleTable hands its values out round-robin).
#pragma once

#include <memory>

#include "win16/types.h"

namespace user {

enum class ObjectKind { Window, Menu, Accelerators };

struct UserObject {
    explicit UserObject(ObjectKind k) : kind(k) {}
    virtual ~UserObject() = default;
    const ObjectKind kind;
};

// The new object's handle; 0 (and the object is destroyed) when no handle is left.
HANDLE AddUserObject(std::unique_ptr<UserObject> object);
// The object of a live handle of that kind; null for 0, a stale handle or one of another kind.
UserObject* FindUserObject(HANDLE handle, ObjectKind kind);
template <typename T>
T* FindUserObjectOf(HANDLE handle) {
    return static_cast<T*>(FindUserObject(handle, T::kKind));
}
// Destroys the object; false when the handle is not a live one of that kind.
bool RemoveUserObject(HANDLE handle, ObjectKind kind);
// Destroys every object of a kind (the windows, when the platform shuts down).
void RemoveUserObjects(ObjectKind kind);

}  // namespace user
