// Numbers as SVG writes them: the shortest text that reads back to the same double, and a
// reader of SVG's number grammar (no "inf", no hex) over lists separated by spaces and commas.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qmio {

// Shortest round-trip form; negative zero is written "0".
std::string FormatNumber(double value);
void AppendNumber(std::string& out, double value);
// Numbers joined by single spaces.
std::string FormatNumbers(const std::vector<double>& values);

// Reads SVG numbers from text, one at a time.
class NumberScanner {
  public:
    explicit NumberScanner(std::string_view text) : text_(text) {}
    // Skips spaces and at most one comma.
    void SkipSeparator();
    void SkipSpaces();
    // The next number; false (position unchanged) when there is none or it is out of range.
    bool Number(double* value);
    // An arc flag: a lone '0' or '1'.
    bool Flag(bool* value);
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    void Advance() { ++pos_; }
    size_t Position() const { return pos_; }

  private:
    std::string_view text_;
    size_t pos_ = 0;
};

// One whole number (spaces around allowed); false for anything else.
bool ParseNumber(std::string_view text, double* value);
// A list of numbers separated by spaces or commas; false on anything else.
bool ParseNumberList(std::string_view text, std::vector<double>* values);

} // namespace qmio
