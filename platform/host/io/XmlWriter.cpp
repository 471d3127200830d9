#include "XmlWriter.h"

#include <cstdio>

namespace qmio {

namespace {

// Escapes for attribute values (quote and whitespace kept as references, so a reader's value
// normalisation cannot change them) or text. NUL cannot be carried by XML and is dropped.
void Escape(std::string& out, std::string_view text, bool attribute) {
    auto plain = [attribute](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return c != '&' && c != '<' && c != '>' && (c != '"' || !attribute) &&
               (u >= 0x20 || (!attribute && (c == '\n' || c == '\t')));
    };
    size_t i = 0;
    while (i < text.size()) {
        size_t run = i;
        while (run < text.size() && plain(text[run]))
            ++run;
        out.append(text.data() + i, run - i);
        if (run == text.size()) break;
        char c = text[run];
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else if (c != '\0') {
            char ref[8];
            std::snprintf(ref, sizeof ref, "&#%d;", c);
            out += ref;
        }
        i = run + 1;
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
