#include "SvgNumbers.h"

#include <charconv>
#include <cmath>

namespace qmio {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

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

void NumberScanner::SkipSeparator() {
    SkipSpaces();
    if (!AtEnd() && text_[pos_] == ',') {
        ++pos_;
        SkipSpaces();
    }
}

bool NumberScanner::Number(double* value) {
    // sign? (digits ("." digits?)? | "." digits) exponent?
    size_t i = pos_;
    size_t start = i;
    if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text_.size() && IsDigit(text_[i]))
        ++i, ++digits;
    if (i < text_.size() && text_[i] == '.') {
        ++i;
        while (i < text_.size() && IsDigit(text_[i]))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
        size_t e = i + 1;
        if (e < text_.size() && (text_[e] == '+' || text_[e] == '-')) ++e;
        if (e < text_.size() && IsDigit(text_[e])) {
            while (e < text_.size() && IsDigit(text_[e]))
                ++e;
            i = e;
        }
    }
    // from_chars takes no leading '+'.
    const char* first = text_.data() + start + (text_[start] == '+' ? 1 : 0);
    double parsed = 0;
    auto result = std::from_chars(first, text_.data() + i, parsed);
    if (result.ec != std::errc() || result.ptr != text_.data() + i || !std::isfinite(parsed))
        return false;
    *value = parsed;
    pos_ = i;
    return true;
}

bool NumberScanner::Flag(bool* value) {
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
