// String helpers of the class library.
#include "wndstr.h"

LPSTR lstrchr(LPCSTR str, int chr) {
    const char wanted = char(chr);
    for (LPCSTR p = str; *p;) {
        if (*p == wanted) return (LPSTR)p;
        LPCSTR next = AnsiNext(p);
        // Stepping by whole characters keeps the trail byte of a double-byte character from
        // matching; p + 1 guarantees progress if AnsiNext does not advance.
        p = next > p ? next : p + 1;
    }
    return NULL;
}

LPSTR lstrrchr(LPCSTR str, int chr) {
    const char wanted = char(chr);
    LPCSTR p = str + lstrlen(str);
    for (;;) {
        if (*p == wanted) return (LPSTR)p;
        // Tested after the comparison, so the first character is still checked and an empty string
        // never steps before str.
        if (p == str) return NULL;
        LPCSTR prev = AnsiPrev(str, p);
        p = prev < p ? prev : p - 1;
    }
}

// ASCII letters only; a double-byte character is stepped over whole, as its trail byte may be one.
LPSTR lstrtolower(LPSTR str) {
    for (LPSTR p = str; *p; p = AnsiNext(p)) {
        if (*p >= 'A' && *p <= 'Z') *p = char(*p - 'A' + 'a');
    }
    return str;
}

LPSTR lstrtoupper(LPSTR str) {
    for (LPSTR p = str; *p; p = AnsiNext(p)) {
        if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
    }
    return str;
}

void pad(LPSTR str) { lstrcat(str, " \t"); }

BOOL pad(LPSTR str, int size) {
    // The 3 covers blank, tab and terminator: "abc" needs a size of at least 6.
    if (lstrlen(str) + 3 > size) return FALSE;
    pad(str);
    return TRUE;
}

LPSTR rid(LPSTR str) {
    for (LPSTR p = str; *p; p++) {
        // Cutting here also drops the tab that pad puts after its blank: "Ab \t" ends as "ab".
        if (*p == ' ') {
            *p = 0;
            break;
        }
    }
    return lstrtolower(str);
}
