/*
 * Turns numbers, strings and binary data into PostScript text and buffers it on the way to a file
 * descriptor. Put copies into the 64 KiB buffer, Drain empties it with write and keeps the first
 * error, and Flush is the final call that reports that error. Coordinates take a fast fixed-point
 * path in Num, and Written gives callers the value a reader of the file gets back. An Out without
 * a descriptor drops every byte, but Concat still checks its matrix and throws, so a discarding
 * pass meets the same errors as the real one.
 */
#include "EpsOutput.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace qmio::eps {

namespace {

// Drops trailing zeros of a fixed form, and the sign of a zero.
std::string_view Trimmed(char* begin, char* end) {
    std::string_view s(begin, size_t(end - begin));
    // Only a fixed form with a point is trimmed: "123.4500" becomes "123.45" and "2.0000" becomes
    // "2"; an exponent form keeps its digits.
    if (s.find('.') != std::string_view::npos && s.find('e') == std::string_view::npos) {
        while (s.back() == '0')
            s.remove_suffix(1);
        if (s.back() == '.') s.remove_suffix(1);
    }
    // "-0.0000" is first trimmed to "-0", then written as "0".
    if (s == "-0") s = "0";
    return s;
}

// Bytes that may stand unescaped inside (...): printable ASCII without delimiters, backslash or %.
// Any other byte sends PsString to hex.
bool PlainStringByte(unsigned char c) {
    return c >= 0x20 && c < 0x7f && c != '(' && c != ')' && c != '\\' && c != '<' && c != '>' &&
           c != '[' && c != ']' && c != '{' && c != '}' && c != '/' && c != '%';
}

} // namespace

// Used when the bytes do not fit in what is left: it fills the buffer, drains it and goes on, so
// text longer than the whole buffer also works.
void Out::PutInParts(const char* bytes, size_t count) {
    while (count > 0) {
        if (used_ == buffer_.size()) Drain();
        size_t n = std::min(count, buffer_.size() - used_);
        std::memcpy(buffer_.data() + used_, bytes, n);
        used_ += n, bytes += n, count -= n;
    }
}

// Two decimal digits for each value below 100.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233"
    "34353637383940414243444546474849505152535455565758596061626364656667"
    "6869707172737475767778798081828384858687888990919293949596979899";

namespace {

// The longest number WriteFixed writes: a sign, 15 digits, a point, four decimals and a space.
constexpr size_t kMaxFixed = 22;

// 12345 gives 5. The count stops at 20, the digit count of the largest unsigned long long, before
// limit would overflow.
int DigitCount(unsigned long long value) {
    int count = 1;
    for (unsigned long long limit = 10; count < 20 && value >= limit; limit *= 10)
        ++count;
    return count;
}

// v (|v| < 1e14) rounded to ten-thousandths, as it is written.
long long TenThousandths(double v) {
    // Rounds half away from zero: 1.23456 gives 12346 and -0.00005 gives -1, while -0.00001
    // truncates to 0, so WriteFixed never writes "-0".
    return (long long)(v * 1e4 + (v < 0 ? -0.5 : 0.5));
}

// v (|v| < 1e14) in ten-thousandths, written at p as digits, at most four decimals without
// trailing zeros and a space; returns the end. Several times faster than a general conversion.
char* WriteFixed(char* p, double v) {
    long long units = TenThousandths(v);
    unsigned long long magnitude = units < 0 ? 0ull - (unsigned long long)units : units;
    if (units < 0) *p++ = '-';
    unsigned long long whole = magnitude / 10000;
    unsigned fraction = unsigned(magnitude % 10000);
    // For -12.5: units is -125000, whole 12 and fraction 5000. The digits "12" are filled from the
    // right, then ".5000" is cut to ".5", giving "-12.5 ".
    char* end = p + DigitCount(whole);
    char* at = end;
    for (; whole >= 100; whole /= 100) {
        at -= 2;
        std::memcpy(at, kDigitPairs + 2 * (whole % 100), 2);
    }
    if (whole >= 10) {
        std::memcpy(at - 2, kDigitPairs + 2 * whole, 2);
    } else {
        at[-1] = char('0' + whole);
    }
    p = end;
    // A whole number gets no point at all, so 3.0 becomes "3 ".
    if (fraction != 0) {
        *p++ = '.';
        std::memcpy(p, kDigitPairs + 2 * (fraction / 100), 2);
        std::memcpy(p + 2, kDigitPairs + 2 * (fraction % 100), 2);
        p += 4;
        while (p[-1] == '0')
            --p;
    }
    *p++ = ' ';
    return p;
}

} // namespace

// Most numbers are coordinates: written straight into the buffer from their value in
// ten-thousandths. Larger values take the general way.
Out& Out::Num(double v) {
    if (!Writing()) return *this;
    if (std::fabs(v) < 1e14) {
        // Drains when fewer than kMaxFixed bytes are left, so WriteFixed can write in place
        // without checking bounds.
        if (buffer_.size() - used_ < kMaxFixed) Drain();
        char* at = buffer_.data() + used_;
        used_ += size_t(WriteFixed(at, v) - at);
        return *this;
    }
    char text[64];
    auto r = std::to_chars(text, text + sizeof text - 1, v, std::chars_format::fixed, 4);
    // A value too large for the fixed form to fit in 63 bytes is written in its shortest form,
    // possibly with an exponent.
    if (r.ec != std::errc()) r = std::to_chars(text, text + sizeof text - 1, v);
    return *this << Trimmed(text, r.ptr) << ' ';
}

double Out::Written(double v) {
    // Values outside Num's fast path are returned unchanged. 0.12345 gives 0.1235, as Num writes
    // it.
    if (!(std::fabs(v) < 1e14)) return v;
    return double(TenThousandths(v)) / 1e4;
}

Out& Out::Factor(double v) {
    if (!Writing()) return *this;
    char text[64];
    // General form with nine significant digits: 0.5 gives "0.5", and -0.0 gives "0" through
    // Trimmed.
    auto r = std::to_chars(text, text + sizeof text - 1, v, std::chars_format::general, 9);
    return *this << Trimmed(text, r.ptr) << ' ';
}

Out& Out::Int(long long v) {
    if (!Writing()) return *this;
    char text[32];
    auto r = std::to_chars(text, text + sizeof text, v);
    return *this << std::string_view(text, size_t(r.ptr - text)) << ' ';
}

void Out::Drain() {
    size_t done = 0;
    // A write interrupted by a signal is retried, and a write of zero bytes counts as EIO. After
    // the first error nothing more is written, but used_ is still reset, so later output is
    // dropped.
    while (error_ == 0 && done < used_) {
        ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error_ = n < 0 ? errno : EIO;
        else
            done += size_t(n);
    }
    used_ = 0;
}

bool Out::Flush(int* error) {
    if (Writing()) Drain();
    if (error) *error = error_;
    return error_ == 0;
}

bool Concat(Out& out, const qmdoc::Matrix& m) {
    // Every entry is checked before the flatness test, so a flat matrix that is out of range still
    // throws.
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate)
            throw EpsError{"a matrix out of range"};
    // A zero scale, for example, gives a determinant of 0. Nothing is written in that case, so no
    // state is saved.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12) return false;
    out << "q [";
    for (double v : {m.a, m.b, m.c, m.d})
        out.Factor(v);
    out.Num(m.tx).Num(m.ty) << "] cm\n";
    return true;
}

std::string PsString(std::string_view bytes) {
    bool plain = true;
    // An empty string counts as plain and becomes "()".
    for (unsigned char c : bytes)
        plain = plain && PlainStringByte(c);
    if (plain) {
        std::string s = "(";
        s.append(bytes);
        return s += ')';
    }
    // For example, "A(B" becomes <412842>.
    static const char kHex[] = "0123456789ABCDEF";
    std::string s = "<";
    for (unsigned char c : bytes) {
        s += kHex[c >> 4];
        s += kHex[c & 15];
    }
    return s + ">";
}

std::string DscString(std::string_view bytes) {
    std::string s = "(";
    for (unsigned char c : bytes) {
        // For example, a(b becomes (a\(b), and the byte 0xE9 becomes \351.
        if (c == '(' || c == ')' || c == '\\') {
            s += '\\';
            s += char(c);
        } else if (c >= 0x20 && c < 0x7f) {
            s += char(c);
        } else {
            char octal[5] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)),
                             char('0' + (c & 7)), 0};
            s += octal;
        }
    }
    return s + ")";
}

void Ascii85::Add(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        group_[held_++] = bytes[i];
        if (held_ == 4) Group();
    }
}

void Ascii85::Group() {
    // Big-endian: the first byte is the highest.
    uint32_t value = uint32_t(group_[0]) << 24 | uint32_t(group_[1]) << 16 |
                     uint32_t(group_[2]) << 8 | group_[3];
    char digits[5];
    int length = 5;
    // 'z' stands only for a full group of zeros. A zero-padded last group is written out in
    // digits.
    if (held_ == 4 && value == 0) {
        digits[0] = 'z';
        length = 1;
    } else {
        for (int i = 4; i >= 0; --i) {
            digits[i] = char('!' + value % 85);
            value /= 85;
        }
        length = held_ + 1; // a short last group writes one digit more than its bytes
    }
    // Lines stay within 75 columns, and ASCII85Decode skips the line breaks.
    if (column_ + length > 75) {
        out_ << '\n';
        column_ = 0;
    }
    // The leading space keeps the line from starting with %, and the decoder ignores it.
    if (column_ == 0 && digits[0] == '%') {
        out_ << ' ';
        column_ = 1;
    }
    out_ << std::string_view(digits, size_t(length));
    column_ += length;
    held_ = 0;
}

void Ascii85::Finish() {
    if (held_ > 0) {
        // held_ stays at 1 to 3 here, so Group writes held_ + 1 digits, for example two for a
        // single byte.
        for (int i = held_; i < 4; ++i)
            group_[i] = 0;
        Group();
    }
    // ~> ends the data for the decoder, and column_ restarts for the next block.
    out_ << "~>\n";
    column_ = 0;
}

} // namespace qmio::eps
