// The style sheets of an SVG file (its <style> elements, wherever they stand): rules of type,
// class, id, universal and attribute selectors, joined by descendant and child combinators and
// grouped by commas. A selector with anything else (pseudo-classes, sibling combinators) matches
// nothing, as a browser drops what it does not understand; at-rules are skipped.
#pragma once

#include <deque>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "SvgPaint.h"

namespace qmio {

class StyleSheet {
  public:
    // Adds the rules of one sheet's text, after those added before.
    void Add(std::string_view css);
    bool Empty() const { return rules_.empty(); }

    // The declarations that apply to an element, in the order they are to be applied: by
    // importance, then specificity, then the order of the sheets. important: the important
    // ones alone, else the others alone.
    std::vector<Declaration> Matching(pugi::xml_node element, bool important) const;

  private:
    struct Simple {       // one compound selector
        std::string type; // empty: any
        std::vector<std::string> ids, classes;
        struct Attribute {
            std::string name, value;
            bool has_value = false; // [name=value], else [name]
        };
        std::vector<Attribute> attributes;
    };
    struct Selector {
        std::vector<Simple> parts;     // the rightmost last
        std::vector<char> combinators; // between parts: ' ' descendant, '>' child
        int specificity = 0;
    };
    struct Rule {
        Selector selector;
        std::vector<Declaration> declarations;
        size_t order = 0;
    };
    static bool ParseSelector(std::string_view text, Selector* selector);
    bool Matches(const Simple& simple, pugi::xml_node node) const;
    // chain: the element, then its ancestors.
    bool Matches(const Selector& selector, const std::vector<pugi::xml_node>& chain) const;
    // The words of a class attribute's value, sorted.
    const std::vector<std::string_view>& ClassWords(const char* value) const;

    std::deque<std::string> texts_; // the declarations' text, held where it stands
    std::vector<Rule> rules_;
    // Rules by the key of their rightmost part: "#id", ".class", the type, or "*".
    std::unordered_map<std::string, std::vector<size_t>> by_key_;
    // Class lists split once, by their value's place in the parsed file, which stays put.
    mutable std::unordered_map<const char*, std::vector<std::string_view>> class_words_;
};

} // namespace qmio
