#include "EpsOutput.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <unistd.h>

namespace qmio::eps {

namespace {

constexpr size_t kBufferBytes = 1 << 16;

// Drops trailing zeros of a fixed form, and the sign of a zero.
std::string_view Trimmed(char* begin, char* end) {
    std::string_view s(begin, size_t(end - begin));
    if (s.find('.') != std::string_view::npos && s.find('e') == std::string_view::npos) {
        while (s.back() == '0')
            s.remove_suffix(1);
        if (s.back() == '.') s.remove_suffix(1);
    }
    if (s == "-0") s = "0";
    return s;
}

bool PlainStringByte(unsigned char c) {
    return c >= 0x20 && c < 0x7f && c != '(' && c != ')' && c != '\\' && c != '<' && c != '>' &&
           c != '[' && c != ']' && c != '{' && c != '}' && c != '/' && c != '%';
}

} // namespace

Out& Out::operator<<(std::string_view text) {
    if (!Writing()) return *this;
    buffer_.append(text);
    if (buffer_.size() >= kBufferBytes) Drain();
    return *this;
}

Out& Out::operator<<(char c) {
    return *this << std::string_view(&c, 1);
}

Out& Out::Num(double v) {
    if (!Writing()) return *this;
    char text[64];
    auto r = std::to_chars(text, text + sizeof text - 1, v, std::chars_format::fixed, 4);
    if (r.ec != std::errc()) r = std::to_chars(text, text + sizeof text - 1, v);
    std::string_view s = Trimmed(text, r.ptr);
    buffer_.append(s);
    return *this << ' ';
}

Out& Out::Factor(double v) {
    if (!Writing()) return *this;
    char text[64];
    auto r = std::to_chars(text, text + sizeof text - 1, v, std::chars_format::general, 9);
    buffer_.append(Trimmed(text, r.ptr));
    return *this << ' ';
}

Out& Out::Int(long long v) {
    if (!Writing()) return *this;
    char text[32];
    auto r = std::to_chars(text, text + sizeof text, v);
    buffer_.append(text, r.ptr);
    return *this << ' ';
}

void Out::Drain() {
    size_t done = 0;
    while (error_ == 0 && done < buffer_.size()) {
        ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            error_ = n < 0 ? errno : EIO;
        else
            done += size_t(n);
    }
    buffer_.clear();
}

bool Out::Flush(int* error) {
    if (Writing()) Drain();
    if (error) *error = error_;
    return error_ == 0;
}

bool Concat(Out& out, const qmdoc::Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate)
            throw EpsError{"a matrix out of range"};
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12) return false;
    out << "q [";
    for (double v : {m.a, m.b, m.c, m.d})
        out.Factor(v);
    out.Num(m.tx).Num(m.ty) << "] cm\n";
    return true;
}

std::string PsString(std::string_view bytes) {
    bool plain = true;
    for (unsigned char c : bytes)
        plain = plain && PlainStringByte(c);
    if (plain) return "(" + std::string(bytes) + ")";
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
    uint32_t value = uint32_t(group_[0]) << 24 | uint32_t(group_[1]) << 16 |
                     uint32_t(group_[2]) << 8 | group_[3];
    char digits[5];
    int length = 5;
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
    if (column_ + length > 75) {
        out_ << '\n';
        column_ = 0;
    }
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
        for (int i = held_; i < 4; ++i)
            group_[i] = 0;
        Group();
    }
    out_ << "~>\n";
    column_ = 0;
}

} // namespace qmio::eps
