// The GDI handle table.
#include "gdi/objects.h"

#include "gdi/text_bridge.h"
#include "kernel/handle_table.h"

namespace gdi {

namespace {
kernel::HandleTable<Object>& table() {
    static kernel::HandleTable<Object> t;
    return t;
}
}  // namespace

HANDLE AddObject(std::unique_ptr<Object> object) { return table().Add(std::move(object)); }

Object* FindHeld(HANDLE h) { return table().Get(h); }

Object* FindObject(HANDLE h) {
    Object* o = FindHeld(h);
    return o && !o->delete_pending ? o : nullptr;
}

void FreeObject(HANDLE h) {
    Object* o = FindHeld(h);
    if (!o) return;
    // Must come before Remove, while the handle still names this font.
    if (o->kind == Kind::Font) ForgetFont(h);
    table().Remove(h);
}

void Retain(HANDLE h) {
    if (Object* o = FindHeld(h)) ++o->refs;
}

void Release(HANDLE h) {
    Object* o = FindHeld(h);
    // A Release without a matching Retain is ignored, so the count cannot go below zero.
    if (!o || o->refs == 0) return;
    if (--o->refs > 0) return;
    // The last DC has let go, so the bitmap has no owner. This must precede FreeObject, which may
    // destroy it.
    if (o->kind == Kind::Bitmap) static_cast<BitmapObject*>(o)->owner = 0;
    if (o->delete_pending) FreeObject(h);
}

}  // namespace gdi
