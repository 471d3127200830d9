// A small XML writer with a fixed layout: one element a line, indented two spaces a level,
// except inside elements marked inline (text), whose content runs on as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qmio {

class XmlWriter {
  public:
    // depth: the indentation level of the elements started at the top of this writer.
    explicit XmlWriter(int depth = 0) : base_depth_(depth) {}
    void Start(std::string_view name);
    void Attr(std::string_view name, std::string_view value);
    // Everything inside the current element runs on without line breaks.
    void Inline();
    void Text(std::string_view text);
    void End();
    // Raw, already well-formed XML as content of the current element (or before the first).
    void Raw(std::string_view xml);
    void Reserve(size_t bytes) { out_.reserve(bytes); }
    const std::string& Output() const { return out_; }
    std::string Take() { return std::move(out_); }

  private:
    struct Open {
        std::string name;
        bool children = false;
        bool inline_ = false;
    };
    void CloseStartTag();
    void NewLine(int depth);
    std::vector<Open> stack_;
    std::string out_;
    int base_depth_;
    bool tag_open_ = false;
};

} // namespace qmio
