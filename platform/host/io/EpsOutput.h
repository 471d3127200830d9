// What the EPS writer's parts share: the output stream, PostScript numbers and strings, ASCII85
// data and the error that ends a write.
//
// The writer walks the document twice through the same code: once with a discarding stream, to
// check everything and learn which inks are used (the header lists them before any art), then
// for real. So checks live where the art is written, and what is checked is what is written.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "DocumentModel.h"

namespace qmio::eps {

// Ends a write. named: the message already says which object it is about.
struct EpsError {
    std::string message;
    bool named = false;
};

// Larger coordinates are refused; PostScript interpreters keep reals in single precision.
constexpr double kMaxCoordinate = 1e12;

// Buffered output to a file descriptor, or nowhere. Remembers the first failed write.
class Out {
  public:
    Out() = default; // discards everything
    explicit Out(int fd) : fd_(fd), buffer_(1 << 16) {}
    Out(const Out&) = delete;
    Out& operator=(const Out&) = delete;

    bool Writing() const { return fd_ >= 0; }
    Out& operator<<(std::string_view text) {
        if (Writing()) Put(text.data(), text.size());
        return *this;
    }
    Out& operator<<(char c) { return *this << std::string_view(&c, 1); }
    // A real with at most four decimals and a trailing space.
    Out& Num(double v);
    // The value Num writes for v, as a reader of the file gets it back.
    static double Written(double v);
    // A real with nine significant digits (matrix factors, image scales) and a trailing space.
    Out& Factor(double v);
    Out& Int(long long v);
    // Writes what is buffered; false (with the error number) when any write failed.
    bool Flush(int* error);

  private:
    // Inline, so the short operators the art is made of are copied without a call.
    void Put(const char* bytes, size_t count) {
        if (count > buffer_.size() - used_) return PutInParts(bytes, count);
        std::memcpy(buffer_.data() + used_, bytes, count);
        used_ += count;
    }
    void PutInParts(const char* bytes, size_t count);
    void Drain();
    int fd_ = -1;
    int error_ = 0;
    std::vector<char> buffer_;
    size_t used_ = 0;
};

// Saves the graphics state and concatenates m ("q [...] cm"). False, with nothing written, for a
// matrix that flattens everything to nothing; throws EpsError for one out of range.
bool Concat(Out& out, const qmdoc::Matrix& m);

// A string the PostScript body reads back as exactly these bytes: (text) when it is plain
// printable ASCII without delimiters, else <hex>.
std::string PsString(std::string_view bytes);
// A string in a DSC comment: (text) with \ooo escapes for anything but printable ASCII.
std::string DscString(std::string_view bytes);

// ASCII85 data read by currentfile /ASCII85Decode filter, ended by ~>. No line starts with %,
// so DSC readers never take data for a comment.
class Ascii85 {
  public:
    explicit Ascii85(Out& out) : out_(out) {}
    void Add(const uint8_t* bytes, size_t count);
    void Finish();

  private:
    void Group();
    Out& out_;
    uint8_t group_[4] = {};
    int held_ = 0;
    int column_ = 0;
};

} // namespace qmio::eps
