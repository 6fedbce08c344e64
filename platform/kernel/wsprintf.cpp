// wsprintf and its relatives: the formats of the old API only (no floating point). Integers follow the
// 16-bit rules of the old code: %d, %u, %x and %c take an int argument and use its low 16 bits; with
// the l prefix they take a LONG.
#include <cstring>
#include <string>

#include "win16/kernel.h"

namespace {

// The API's own limit: wsprintf never writes more than 1024 bytes, the NUL included.
const size_t kWsprintfLimit = 1024;

// Formats text in two stages: Format builds the string and Store cuts it to the caller's buffer.
// For each conversion Format fills a fresh Field, takes an argument of the matching type and lets
// EmitField add sign, zeros and blanks. A precision of -1 means none was given, which differs from
// 0: "%.s" prints nothing. The public calls differ in how the arguments arrive and in the size
// passed to Store, and they return the length without the NUL.
struct Field {
    bool left = false;
    bool zero = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;
    bool is_long = false;
};

void Pad(std::string* out, size_t count, char c) { out->append(count, c); }

// Precision adds zeros to the digits first, then width fills what is left, counting the sign:
// "%6.3d" with -5 gives two blanks and -005.
void EmitField(std::string* out, const Field& field, const std::string& sign_prefix, std::string body, bool numeric) {
    if (numeric && field.precision >= 0 && body.size() < size_t(field.precision)) {
        body.insert(0, size_t(field.precision) - body.size(), '0');
    }
    size_t length = sign_prefix.size() + body.size();
    size_t fill = field.width > 0 && size_t(field.width) > length ? size_t(field.width) - length : 0;
    if (field.left) {
        *out += sign_prefix + body;
        Pad(out, fill, ' ');
    } else if (field.zero && numeric && field.precision < 0) {
        *out += sign_prefix;
        // The sign goes out before the zeros: "%05d" with -42 gives -0042. A given precision turns
        // this off, and '-' wins over '0'.
        Pad(out, fill, '0');
        *out += body;
    } else {
        Pad(out, fill, ' ');
        *out += sign_prefix + body;
    }
}

std::string Digits(uint32_t value, unsigned base, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string s;
    // The loop runs at least once so that 0 yields "0".
    do {
        s.insert(s.begin(), digits[value % base]);
        value /= base;
    } while (value != 0);
    return s;
}

// Formats the whole text; the caller cuts it to its buffer.
std::string Format(LPCSTR format, va_list args) {
    std::string out;
    if (!format) return out;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const char* start = p++;
        Field field;
        // Zeros are taken as flags here, so in "%010d" the width begins at the 1.
        for (;; ++p) {
            if (*p == '-') field.left = true;
            else if (*p == '0') field.zero = true;
            else if (*p == '#') field.alternate = true;
            else break;
        }
        while (*p >= '0' && *p <= '9') field.width = field.width * 10 + (*p++ - '0');
        if (*p == '.') {
            field.precision = 0;
            for (++p; *p >= '0' && *p <= '9'; ++p) field.precision = field.precision * 10 + (*p - '0');
        }
        if (*p == 'l' || *p == 'L') {
            field.is_long = true;
            ++p;
        } else if (*p == 'h') {
            ++p;
        }
        switch (*p) {
        case 'd':
        case 'i': {
            // The low 16 bits carry the sign: "%d" with 40000 prints -25536, "%ld" prints 40000.
            int32_t v = field.is_long ? va_arg(args, LONG) : int16_t(va_arg(args, int));
            // Negating as unsigned also works for -2147483648, whose magnitude does not fit an
            // int32_t.
            uint32_t magnitude = v < 0 ? uint32_t(0) - uint32_t(v) : uint32_t(v);
            EmitField(&out, field, v < 0 ? "-" : "", Digits(magnitude, 10, false), true);
            break;
        }
        case 'u': {
            uint32_t v = field.is_long ? uint32_t(va_arg(args, LONG)) : uint16_t(va_arg(args, int));
            EmitField(&out, field, "", Digits(v, 10, false), true);
            break;
        }
        case 'x':
        case 'X': {
            uint32_t v = field.is_long ? uint32_t(va_arg(args, LONG)) : uint16_t(va_arg(args, int));
            // Zero gets no prefix: "%#x" gives 0xff for 255 and 0 for 0.
            std::string prefix = field.alternate && v != 0 ? (*p == 'x' ? "0x" : "0X") : "";
            EmitField(&out, field, prefix, Digits(v, 16, *p == 'X'), true);
            break;
        }
        case 'c': {
            char c = char(va_arg(args, int));
            EmitField(&out, field, "", std::string(1, c), false);
            break;
        }
        case 's': {
            const char* s = va_arg(args, const char*);
            if (!s) s = "(null)";
            // With a precision the scan stops there, so the argument needs no NUL within it.
            size_t n = field.precision >= 0 ? strnlen(s, size_t(field.precision)) : strlen(s);
            EmitField(&out, field, "", std::string(s, n), false);
            break;
        }
        case '%': out += '%'; break;
        // Returns at once, since the loop's ++p would step over the terminating NUL.
        case '\0':
            // A lone '%' at the end is copied as it stands.
            out.append(start, p);
            return out;
        default:
            // An unknown type character is copied without its '%'.
            out += *p;
            break;
        }
        // Store keeps at most 1023 characters, so stopping here loses nothing.
        if (out.size() >= kWsprintfLimit) break;
    }
    return out;
}

int Store(const std::string& text, LPSTR out, size_t size) {
    if (!out || size == 0) return 0;
    if (size > kWsprintfLimit) size = kWsprintfLimit;
    size_t n = text.size() < size ? text.size() : size - 1;
    memcpy(out, text.data(), n);
    out[n] = '\0';
    return int(n);
}

}  // namespace

int wvsprintf(LPSTR out, LPCSTR format, va_list args) {
    va_list copy;
    // Format uses up the copy; the caller's args stay where they were.
    va_copy(copy, args);
    std::string text = Format(format, copy);
    va_end(copy);
    return Store(text, out, kWsprintfLimit);
}

int wsprintf(LPSTR out, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = wvsprintf(out, format, args);
    va_end(args);
    return n;
}

int wsprintfn(LPSTR out, size_t size, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = Format(format, args);
    va_end(args);
    return Store(text, out, size);
}
