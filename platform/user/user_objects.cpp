/*
 * Keeps USER objects of different kinds in one handle table that is created on first use and takes
 * ownership of what is added; lookup and removal also check the kind, so a handle of another kind
 * counts as not found.
 */
#include "user/user_objects.h"

#include <vector>

#include "kernel/handle_table.h"

namespace user {
namespace {

kernel::HandleTable<UserObject>& Table() {
    static kernel::HandleTable<UserObject> table;
    return table;
}

}  // namespace

HANDLE AddUserObject(std::unique_ptr<UserObject> object) { return Table().Add(std::move(object)); }

UserObject* FindUserObject(HANDLE handle, ObjectKind kind) {
    UserObject* object = Table().Get(handle);
    return object && object->kind == kind ? object : nullptr;
}

bool RemoveUserObject(HANDLE handle, ObjectKind kind) { return FindUserObject(handle, kind) && Table().Remove(handle); }

void RemoveUserObjects(ObjectKind kind) {
    std::vector<HANDLE> handles;
    // Handles are gathered first, so the table is not changed while it is being walked.
    Table().ForEach([&](uint16_t handle, const UserObject& object) {
        if (object.kind == kind) handles.push_back(handle);
    });
    for (HANDLE handle : handles) Table().Remove(handle);
}

}  // namespace user
