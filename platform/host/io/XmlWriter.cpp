#include "XmlWriter.h"

#include <cstdint>

#include "DocumentModel.h"

namespace qmio {

namespace {

// Escapes for attribute values (quote and whitespace kept as references, so a reader's value
// normalisation cannot change them) or text. What XML cannot carry at all (NUL, other control
// characters, bytes that are not UTF-8) becomes U+FFFD, so the file stays well-formed.
void Escape(std::string& out, std::string_view text, bool attribute) {
    size_t i = 0;
    while (i < text.size()) {
        size_t n = qmdoc::SavedCharLength(text.substr(i));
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
