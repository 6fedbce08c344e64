// Wrappers of the platform calls named in spies.cmake, by their linker names.
#include "platform_spy.h"

#include "win16.h"

namespace spy {

// Stands between the test binary and the platform: each __wrap_ function gives Forward its
// arguments and a lambda around the __real_ call, and Forward runs the call and, if recording is
// on and the call is the outermost one, stores its name, arguments and result. Start empties the
// store; Stop just ends recording, so tests can read Calls or Names after it. The two failure
// flags are tested in the allocation wrappers before Forward, so a forced failure leaves no
// record. This state is global, and a test that sets a flag has to reset it.
bool fail_global_alloc = false;
bool fail_global_realloc = false;

namespace {
bool recording = false;
int depth = 0;  // > 0 while a wrapped call is inside the platform
std::vector<Call> calls;

// Forwards to the real call; records it when it comes from outside the platform.
template <typename Result, typename Real>
Result Forward(const char* name, std::vector<long> args, Real real) {
    // Taken before depth rises. A platform function that calls another wrapped one does so with
    // depth at 1, so the inner call runs but is not recorded.
    const bool outer = depth == 0;
    depth++;
    const Result result = real();
    depth--;
    if (recording && outer) calls.push_back({name, std::move(args), long(result)});
    return result;
}
}  // namespace

void Start() {
    calls.clear();
    recording = true;
}
void Stop() { recording = false; }
// Returns a reference to the live store, whose contents are gone after the next Start.
const std::vector<Call>& Calls() { return calls; }
int Count(const std::string& name) {
    int n = 0;
    for (const Call& call : calls) n += call.name == name;
    return n;
}
std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const Call& call : calls) names.push_back(call.name);
    return names;
}

}  // namespace spy

using spy::Forward;

extern "C" {
// The names carry the parameter types in mangled form (t for unsigned short, j for unsigned int, i
// for int), so changing a signature means changing the names here and in the --wrap list. extern
// "C" keeps the compiler from mangling them a second time.
HGLOBAL __real__Z11GlobalAlloctj(UINT, DWORD);
HGLOBAL __real__Z13GlobalReAlloctjt(HGLOBAL, DWORD, UINT);
HDC __real__Z10BeginPainttP11PAINTSTRUCT(HWND, PAINTSTRUCT*);
void __real__Z8EndPainttPK11PAINTSTRUCT(HWND, const PAINTSTRUCT*);
HDC __real__Z5GetDCt(HWND);
int __real__Z9ReleaseDCtt(HWND, HDC);
HBRUSH __real__Z16CreateSolidBrushj(COLORREF);
HPEN __real__Z9CreatePeniij(int, int, COLORREF);
HGDIOBJ __real__Z12SelectObjecttt(HDC, HGDIOBJ);
BOOL __real__Z12DeleteObjectt(HGDIOBJ);
HFONT __real__Z18CreateFontIndirectPK7LOGFONT(const LOGFONT*);

HGLOBAL __wrap__Z11GlobalAlloctj(UINT flags, DWORD bytes) {
    if (spy::fail_global_alloc) return 0;
    return Forward<HGLOBAL>("GlobalAlloc", {flags, long(bytes)},
                            [&] { return __real__Z11GlobalAlloctj(flags, bytes); });
}
HGLOBAL __wrap__Z13GlobalReAlloctjt(HGLOBAL hmem, DWORD bytes, UINT flags) {
    if (spy::fail_global_realloc) return 0;
    return Forward<HGLOBAL>("GlobalReAlloc", {hmem, long(bytes), flags},
                            [&] { return __real__Z13GlobalReAlloctjt(hmem, bytes, flags); });
}
HDC __wrap__Z10BeginPainttP11PAINTSTRUCT(HWND hwnd, PAINTSTRUCT* ps) {
    return Forward<HDC>("BeginPaint", {hwnd}, [&] { return __real__Z10BeginPainttP11PAINTSTRUCT(hwnd, ps); });
}
void __wrap__Z8EndPainttPK11PAINTSTRUCT(HWND hwnd, const PAINTSTRUCT* ps) {
    // EndPaint returns nothing, so the lambda supplies 0 as the result that Forward needs.
    Forward<int>("EndPaint", {hwnd}, [&] {
        __real__Z8EndPainttPK11PAINTSTRUCT(hwnd, ps);
        return 0;
    });
}
HDC __wrap__Z5GetDCt(HWND hwnd) {
    return Forward<HDC>("GetDC", {hwnd}, [&] { return __real__Z5GetDCt(hwnd); });
}
int __wrap__Z9ReleaseDCtt(HWND hwnd, HDC hdc) {
    return Forward<int>("ReleaseDC", {hwnd, hdc}, [&] { return __real__Z9ReleaseDCtt(hwnd, hdc); });
}
HBRUSH __wrap__Z16CreateSolidBrushj(COLORREF color) {
    return Forward<HBRUSH>("CreateSolidBrush", {long(color)}, [&] { return __real__Z16CreateSolidBrushj(color); });
}
HPEN __wrap__Z9CreatePeniij(int style, int width, COLORREF color) {
    return Forward<HPEN>("CreatePen", {style, width, long(color)},
                         [&] { return __real__Z9CreatePeniij(style, width, color); });
}
HGDIOBJ __wrap__Z12SelectObjecttt(HDC hdc, HGDIOBJ object) {
    return Forward<HGDIOBJ>("SelectObject", {hdc, object}, [&] { return __real__Z12SelectObjecttt(hdc, object); });
}
BOOL __wrap__Z12DeleteObjectt(HGDIOBJ object) {
    return Forward<BOOL>("DeleteObject", {object}, [&] { return __real__Z12DeleteObjectt(object); });
}
HFONT __wrap__Z18CreateFontIndirectPK7LOGFONT(const LOGFONT* lf) {
    // Three fields are read before the real call, so lf must not be null.
    return Forward<HFONT>("CreateFontIndirect", {lf->lfHeight, lf->lfWeight, lf->lfItalic},
                          [&] { return __real__Z18CreateFontIndirectPK7LOGFONT(lf); });
}
}
