#include "XmlWriter.h"

#include <cstdint>

namespace qmio {

namespace {

// The length of the UTF-8 character at the start of text that XML can hold as a character
// (U+0009, U+000A, U+000D, U+0020 to U+D7FF, U+E000 to U+FFFD, U+10000 to U+10FFFF); 0 for a
// byte that starts none.
size_t XmlCharLength(std::string_view text) {
    auto byte = [&](size_t i) { return i < text.size() ? uint8_t(text[i]) : 0; };
    auto cont = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
    uint8_t b = byte(0);
    if (b < 0x80) return b >= 0x20 || b == '\t' || b == '\n' || b == '\r' ? 1 : 0;
    if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
    if (b >= 0xE0 && b <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        uint32_t c = (b & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
        return c >= 0x800 && (c < 0xD800 || c > 0xDFFF) && c < 0xFFFE ? 3 : 0;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        uint32_t c = (b & 0x07u) << 18 | (byte(1) & 0x3Fu) << 12 | (byte(2) & 0x3Fu) << 6;
        return c >= 0x10000 && c <= 0x10FFFF ? 4 : 0;
    }
    return 0;
}

// Escapes for attribute values (quote and whitespace kept as references, so a reader's value
// normalisation cannot change them) or text. What XML cannot carry at all (NUL, other control
// characters, bytes that are not UTF-8) becomes U+FFFD, so the file stays well-formed.
void Escape(std::string& out, std::string_view text, bool attribute) {
    size_t i = 0;
    while (i < text.size()) {
        size_t n = XmlCharLength(text.substr(i));
        char c = text[i];
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            n = 1;
        } else if (c == '&') {
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"' && attribute) {
            out += "&quot;";
        } else if (c == '\r' || (attribute && (c == '\n' || c == '\t'))) {
            out += c == '\r' ? "&#13;" : c == '\n' ? "&#10;" : "&#9;";
        } else {
            out.append(text.data() + i, n);
        }
        i += n;
    }
}

} // namespace

void XmlWriter::NewLine(int depth) {
    if (!out_.empty() || base_depth_ > 0) out_ += '\n';
    out_.append(size_t(2 * depth), ' ');
}

void XmlWriter::CloseStartTag() {
    if (!tag_open_) return;
    out_ += '>';
    tag_open_ = false;
}

void XmlWriter::Start(std::string_view name) {
    CloseStartTag();
    bool in_line = !stack_.empty() && stack_.back().inline_;
    if (!stack_.empty()) stack_.back().children = true;
    if (!in_line) NewLine(base_depth_ + int(stack_.size()));
    out_ += '<';
    out_ += name;
    stack_.push_back({std::string(name), false, in_line});
    tag_open_ = true;
}

void XmlWriter::Attr(std::string_view name, std::string_view value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    Escape(out_, value, true);
    out_ += '"';
}

void XmlWriter::Inline() {
    stack_.back().inline_ = true;
}

void XmlWriter::Text(std::string_view text) {
    CloseStartTag();
    stack_.back().children = true;
    Escape(out_, text, false);
}

void XmlWriter::Raw(std::string_view xml) {
    CloseStartTag();
    if (!stack_.empty()) stack_.back().children = true;
    out_ += xml;
}

void XmlWriter::End() {
    Open open = std::move(stack_.back());
    stack_.pop_back();
    if (tag_open_) {
        out_ += "/>";
        tag_open_ = false;
        return;
    }
    bool parent_inline = !stack_.empty() && stack_.back().inline_;
    if (open.children && !open.inline_ && !parent_inline) NewLine(base_depth_ + int(stack_.size()));
    out_ += "</";
    out_ += open.name;
    out_ += '>';
}

} // namespace qmio
