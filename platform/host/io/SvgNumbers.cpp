/*
 * Writes doubles as the shortest text that reads back to them, and reads SVG numbers, arc flags
 * and number lists from text. NumberScanner keeps a position in a view of the text. Callers step
 * it with SkipSpaces, SkipSeparator, Number and Flag, while ParseNumber and ParseNumberList drive
 * one scanner over a whole attribute. Number checks the grammar itself, so this code fixes which
 * forms are accepted. It converts most values exactly on its own and passes the span it accepted
 * to std::from_chars only when that fast path cannot be exact.
 */
#include "SvgNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace qmio {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Zero of either sign is written "0", so negative zero never shows as "-0". With no format given,
// std::to_chars writes the shortest text that reads back to the same double, and 32 chars hold the
// longest such form.
void AppendNumber(std::string& out, double value) {
    if (value == 0) {
        out += '0';
        return;
    }
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string FormatNumber(double value) {
    std::string text;
    AppendNumber(text, value);
    return text;
}

std::string FormatNumbers(const std::vector<double>& values) {
    std::string text;
    for (double v : values) {
        if (!text.empty()) text += ' ';
        text += FormatNumber(v);
    }
    return text;
}

void NumberScanner::SkipSpaces() {
    while (!AtEnd() && IsSpace(text_[pos_]))
        ++pos_;
}

// Only one comma is taken, so in "1,,2" the second comma is left for Number, which fails on it,
// and ParseNumberList returns false.
void NumberScanner::SkipSeparator() {
    SkipSpaces();
    if (!AtEnd() && text_[pos_] == ',') {
        ++pos_;
        SkipSpaces();
    }
}

namespace {

// Digits from p onto mantissa; the count read.
long TakeDigits(const char*& p, const char* end, uint64_t* mantissa) {
    const char* from = p;
    uint64_t m = *mantissa; // wraps past 19 digits, where it is not used
    for (; p < end && IsDigit(*p); ++p)
        m = m * 10 + uint64_t(*p - '0');
    *mantissa = m;
    return p - from;
}

} // namespace

bool NumberScanner::Number(double* value) {
    // sign? (digits ("." digits?)? | "." digits) exponent?, its digits past leading zeros taken
    // as an integer when there are at most 19 of them.
    const char* p = text_.data() + pos_;
    const char* end = text_.data() + text_.size();
    const char* start = p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // Leading zeros are skipped so they do not count toward the 19 digits an exact mantissa
    // allows; any still records that a digit was seen, so "0" alone parses.
    const char* whole = p;
    while (p < end && *p == '0')
        ++p;
    uint64_t mantissa = 0;
    long significant = TakeDigits(p, end, &mantissa);
    bool any = p > whole;
    int scale = 0;
    if (p < end && *p == '.') {
        // With no significant digit yet, zeros right after the point are skipped as well but still
        // counted in scale: "0.05" leaves mantissa 5 and scale -2, giving 5 / 100.
        const char* fraction = ++p;
        if (significant == 0)
            while (p < end && *p == '0')
                ++p;
        significant += TakeDigits(p, end, &mantissa);
        any = any || p > fraction;
        scale = -int(p - fraction);
    }
    // A lone sign, a lone point or "e5" is no number, and the position stays where it was.
    if (!any) return false;
    bool exact = significant <= 19;
    // An 'e' with no digit after it is not consumed: "1e" reads as 1 and leaves the scanner on the
    // 'e'.
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        bool below = false;
        if (e < end && (*e == '+' || *e == '-')) below = *e++ == '-';
        if (e < end && IsDigit(*e)) {
            int exponent = 0;
            // The exponent stops growing at 100000 so the int cannot overflow; a scale that large
            // is far outside ±22, so the value goes to from_chars.
            for (; e < end && IsDigit(*e); ++e)
                if (exponent < 100000) exponent = exponent * 10 + (*e - '0');
            scale += below ? -exponent : exponent;
            p = e;
        }
    }
    double parsed;
    // An integer of at most 53 bits and a power of ten up to 1e22 are both exact as doubles,
    // so one multiplication or division rounds as the whole decimal would.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Example: "12.5e3" gives mantissa 125 and scale -1 + 3 = 2, so the result is 125 * 100 =
    // 12500 without from_chars.
    if (exact && mantissa <= (uint64_t(1) << 53) && scale >= -22 && scale <= 22) {
        parsed = double(mantissa);
        parsed = scale < 0 ? parsed / kPowers[-scale] : parsed * kPowers[scale];
        if (negative) parsed = -parsed;
    } else {
        // from_chars takes no leading '+'.
        auto result = std::from_chars(start + (*start == '+' ? 1 : 0), p, parsed);
        // The slice from start to p is what the grammar above accepted, so from_chars must consume
        // all of it, and a result that is not finite is refused.
        if (result.ec != std::errc() || result.ptr != p || !std::isfinite(parsed)) return false;
    }
    *value = parsed;
    pos_ = size_t(p - text_.data());
    return true;
}

bool NumberScanner::Flag(bool* value) {
    // Only one character is taken, so "10" reads as two flags in a row.
    if (AtEnd() || (text_[pos_] != '0' && text_[pos_] != '1')) return false;
    *value = text_[pos_] == '1';
    ++pos_;
    return true;
}

bool ParseNumber(std::string_view text, double* value) {
    NumberScanner scan(text);
    scan.SkipSpaces();
    if (!scan.Number(value)) return false;
    scan.SkipSpaces();
    return scan.AtEnd();
}

bool ParseNumberList(std::string_view text, std::vector<double>* values) {
    // The list is cleared first; an empty or all-space text gives an empty list and true.
    values->clear();
    NumberScanner scan(text);
    scan.SkipSpaces();
    while (!scan.AtEnd()) {
        double v;
        if (!scan.Number(&v)) return false;
        values->push_back(v);
        scan.SkipSeparator();
    }
    return true;
}

} // namespace qmio
