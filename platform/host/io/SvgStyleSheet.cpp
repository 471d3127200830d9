// Style sheets: a small CSS reader for what SVG files carry, and selector matching on the
// parsed tree.
#include "SvgStyleSheet.h"

#include <algorithm>
#include <cctype>

namespace qmio {

namespace {

// Name characters are ASCII letters and digits, hyphen and underscore, any byte from 0x80 up so
// UTF-8 passes, and backslash; escapes are copied as written, not decoded.
bool NameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80 || c == '\\';
}

// Drops a namespace prefix: svg:rect gives rect.
std::string_view LocalName(std::string_view qname) {
    size_t colon = qname.find(':');
    return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

// The text with comments blanked out (strings keep theirs).
std::string WithoutComments(std::string_view css) {
    std::string out(css);
    char quote = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        if (quote) {
            if (out[i] == quote) quote = 0;
        } else if (out[i] == '"' || out[i] == '\'') {
            quote = out[i];
        } else if (out.compare(i, 2, "/*") == 0) {
            size_t end = out.find("*/", i + 2);
            end = end == std::string::npos ? out.size() : end + 2;
            std::fill(out.begin() + long(i), out.begin() + long(end), ' ');
            // i lands on the last blanked character, and the loop's ++i steps past it.
            i = end - 1;
        }
    }
    return out;
}

// The end of a block opened at open ('{'), past its closing brace.
size_t BlockEnd(std::string_view css, size_t open) {
    // open must index the '{'. Braces are counted with quoted text skipped, and with no closing
    // brace the block runs to the end of the text.
    int depth = 0;
    char quote = 0;
    for (size_t i = open; i < css.size(); ++i) {
        char c = css[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return i + 1;
        }
    }
    return css.size();
}

// Calls f with each word of a space-separated list; stops where f returns true.
template <class F> bool AnyWord(std::string_view list, F f) {
    // Runs of whitespace are skipped, so empty words never reach f.
    for (size_t at = 0; at < list.size();) {
        while (at < list.size() && std::isspace(static_cast<unsigned char>(list[at])))
            ++at;
        size_t end = at;
        while (end < list.size() && !std::isspace(static_cast<unsigned char>(list[end])))
            ++end;
        if (end > at && f(list.substr(at, end - at))) return true;
        at = end;
    }
    return false;
}

bool HasWord(std::string_view list, std::string_view word) {
    return AnyWord(list, [&](std::string_view w) { return w == word; });
}

} // namespace

// Reads compound parts left to right, joined by whitespace or >; each part is an optional type or
// * followed by classes, ids and attributes. Specificity weighs ids by 10000, classes and
// attributes by 100 and types by 1, so "g > rect.a[x]" scores 202. Any other syntax, such as : or
// +, refuses the whole selector.
bool StyleSheet::ParseSelector(std::string_view text, Selector* selector) {
    text = Trim(text);
    if (text.empty()) return false;
    size_t i = 0;
    auto name = [&] {
        size_t start = i;
        while (i < text.size() && NameChar(text[i]))
            ++i;
        return std::string(text.substr(start, i - start));
    };
    int ids = 0, classes = 0, types = 0;
    char combinator = 0;
    while (i < text.size()) {
        Simple simple;
        // any records that the part held something; an empty part, as in "g > > rect", is refused.
        bool any = false;
        if (text[i] == '*') {
            ++i;
            any = true;
        } else if (NameChar(text[i])) {
            simple.type = name();
            // A namespace prefix as in svg|rect is not read: such selectors match nothing.
            any = true;
            ++types;
        }
        while (i < text.size()) {
            char c = text[i];
            if (c == '.' || c == '#') {
                ++i;
                std::string n = name();
                if (n.empty()) return false;
                (c == '.' ? simple.classes : simple.ids).push_back(n);
                ++(c == '.' ? classes : ids);
            } else if (c == '[') {
                size_t close = text.find(']', i);
                if (close == std::string_view::npos) return false;
                std::string_view inside = Trim(text.substr(i + 1, close - i - 1));
                Simple::Attribute a;
                size_t eq = inside.find('=');
                if (eq == std::string_view::npos) {
                    a.name = std::string(inside);
                } else {
                    if (eq > 0 && !NameChar(inside[eq - 1])) return false; // ~= |= ^= and kin
                    a.name = std::string(Trim(inside.substr(0, eq)));
                    std::string_view v = Trim(inside.substr(eq + 1));
                    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
                        v = v.substr(1, v.size() - 2);
                    a.value = std::string(v);
                    a.has_value = true;
                }
                if (a.name.empty()) return false;
                simple.attributes.push_back(a);
                // Attribute tests count toward specificity as classes do.
                ++classes;
                i = close + 1;
            } else {
                break;
            }
            any = true;
        }
        if (!any) return false;
        // combinators[k] joins parts[k] and parts[k + 1], so there is one combinator fewer than
        // parts.
        if (!selector->parts.empty()) selector->combinators.push_back(combinator);
        selector->parts.push_back(std::move(simple));
        // Whitespace after a part means a descendant unless a > follows; text that is neither
        // whitespace nor > is not understood.
        size_t before = i;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i == text.size()) break;
        if (text[i] == '>') {
            combinator = '>';
            ++i;
            while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
                ++i;
        } else if (i > before) {
            combinator = ' ';
        } else {
            return false; // pseudo-classes, sibling combinators and the like
        }
    }
    selector->specificity = ids * 10000 + classes * 100 + types;
    return !selector->parts.empty();
}

// Splits the comment-free text into rules at { or ;. Statement at-rules are skipped, @media blocks
// for all, print or screen are read recursively, and other at-rules are dropped. Each
// comma-separated selector becomes its own Rule sharing the declarations, filed under a key taken
// from its rightmost part.
void StyleSheet::Add(std::string_view text) {
    // Parsing runs over the copy kept in texts_, not over the argument.
    const std::string& css = texts_.emplace_back(WithoutComments(text));
    std::string_view rest = css;
    while (!rest.empty()) {
        size_t open = rest.find_first_of("{;");
        if (open == std::string_view::npos) break;
        std::string_view prelude = Trim(rest.substr(0, open));
        if (rest[open] == ';') { // a statement at-rule, as @import or @charset
            rest = rest.substr(open + 1);
            continue;
        }
        size_t end = BlockEnd(rest, open);
        // The body excludes both braces: for "{a:b}" with open 0 and end 5, it spans 3 characters
        // from 1, giving a:b.
        std::string_view body = rest.substr(open + 1, std::max(end, open + 2) - open - 2);
        rest = rest.substr(end);
        if (prelude.starts_with("@")) {
            // Media rules for every medium, print or screen hold rules as if at the top.
            std::string_view media = Trim(prelude.substr(1));
            if (media.starts_with("media")) {
                // After "media" is dropped, the list is checked word by word, so "screen and
                // (color)" also counts.
                media = media.substr(5);
                if (HasWord(media, "all") || HasWord(media, "print") || HasWord(media, "screen"))
                    Add(body);
            }
            continue;
        }
        std::vector<Declaration> declarations = ParseStyleAttribute(body);
        if (declarations.empty()) continue;
        // An invalid selector drops only itself, and the rest of the list still adds its rules.
        for (size_t start = 0; start <= prelude.size();) {
            size_t comma = prelude.find(',', start);
            if (comma == std::string_view::npos) comma = prelude.size();
            Rule rule;
            if (ParseSelector(prelude.substr(start, comma - start), &rule.selector)) {
                rule.declarations = declarations;
                // The rule's index breaks ties between equal specificities.
                rule.order = rules_.size();
                const Simple& last = rule.selector.parts.back();
                // The key is the first id of the last part, else its first class, else its type,
                // else *. Matching looks up the same keys for an element, so "g .a#b" is filed
                // under #b.
                std::string key = !last.ids.empty()       ? "#" + last.ids[0]
                                  : !last.classes.empty() ? "." + last.classes[0]
                                  : !last.type.empty()    ? last.type
                                                          : "*";
                by_key_[key].push_back(rules_.size());
                rules_.push_back(std::move(rule));
            }
            start = comma + 1;
        }
    }
}

// The first call for a value splits and sorts its words, and later calls reuse that list, so
// Matches can binary-search each class. The words are views into the attribute text.
const std::vector<std::string_view>& StyleSheet::ClassWords(const char* value) const {
    const auto added = class_words_.try_emplace(value);
    std::vector<std::string_view>& words = added.first->second;
    if (added.second) {
        AnyWord(value, [&](std::string_view w) {
            words.push_back(w);
            return false;
        });
        std::sort(words.begin(), words.end());
    }
    return words;
}

// Types compare local names, so svg:rect matches rect. Every listed id, class and attribute must
// hold; [name] needs only the attribute, while [name=v] needs that exact value.
bool StyleSheet::Matches(const Simple& simple, pugi::xml_node node) const {
    if (node.type() != pugi::node_element) return false;
    if (!simple.type.empty() && LocalName(node.name()) != simple.type) return false;
    for (const std::string& id : simple.ids)
        if (id != node.attribute("id").value()) return false;
    if (!simple.classes.empty()) {
        const std::vector<std::string_view>& words = ClassWords(node.attribute("class").value());
        for (const std::string& c : simple.classes)
            if (!std::binary_search(words.begin(), words.end(), std::string_view(c)))
                return false;
    }
    for (const Simple::Attribute& a : simple.attributes) {
        pugi::xml_attribute at = node.attribute(a.name.c_str());
        if (!at || (a.has_value && a.value != at.value())) return false;
    }
    return true;
}

// Right to left, a row of the chain per part: row k marks the elements that match part k with
// the parts right of it matched below them. Each part costs one pass over the chain, so no
// combination of ancestors is tried twice.
bool StyleSheet::Matches(const Selector& selector, const std::vector<pugi::xml_node>& chain) const {
    const size_t parts = selector.parts.size(), depth = chain.size();
    if (parts > depth) return false; // each part takes an element of its own
    std::vector<char> below(depth, 0), row(depth, 0);
    // chain[0] is the element and later entries are its ancestors; below marks the entries matched
    // by the part to the right.
    below[0] = 1; // the rightmost part, matched by the caller
    for (size_t k = parts - 1; k-- > 0;) {
        const bool child = selector.combinators[k] == '>';
        bool any = false, seen = false; // seen: below marks an element under chain[i]
        for (size_t i = 1; i < depth; ++i) {
            // seen: some deeper entry matched the part to the right, which is enough for a
            // descendant combinator. For "svg g rect" on rect in g in svg, the g row is [0,1,0]
            // and the svg row [0,0,1].
            seen = seen || below[i - 1];
            row[i] = (child ? below[i - 1] : seen) && Matches(selector.parts[k], chain[i]);
            any = any || row[i];
        }
        // With no element matching this part, none can satisfy the parts further left.
        if (!any) return false;
        row[0] = 0;
        std::swap(below, row);
    }
    return true;
}

// Finds rules whose rightmost part matches the element, looked up under its id, each class, its
// local name and *, then checks the rest against the ancestor chain. Rules are ordered by
// specificity, then source order, so a caller applying them in turn lets later ones win. Only
// declarations whose important flag equals important are returned.
std::vector<Declaration> StyleSheet::Matching(pugi::xml_node element, bool important) const {
    std::vector<const Rule*> found;
    std::vector<pugi::xml_node> chain; // the element and its ancestors, once a rule needs them
    auto look = [&](const std::string& key) {
        auto it = by_key_.find(key);
        if (it == by_key_.end()) return;
        for (size_t r : it->second) {
            const Selector& selector = rules_[r].selector;
            if (!Matches(selector.parts.back(), element)) continue;
            // The chain is built at most once per call, only for a selector with more than one
            // part, and stops at the first parent that is not an element.
            if (selector.parts.size() > 1 && chain.empty())
                for (pugi::xml_node n = element; n && n.type() == pugi::node_element;
                     n = n.parent())
                    chain.push_back(n);
            if (selector.parts.size() == 1 || Matches(selector, chain))
                found.push_back(&rules_[r]);
        }
    };
    // Keys built a character at a time: joining or assigning literals makes GCC 12 warn of
    // overlapping copies that cannot happen.
    std::string key;
    auto keyed = [&key](char mark, std::string_view name) -> const std::string& {
        key.clear();
        key.push_back(mark);
        key.append(name);
        return key;
    };
    // An empty id looks nothing up.
    if (const char* id = element.attribute("id").value(); *id) look(keyed('#', id));
    AnyWord(element.attribute("class").value(), [&](std::string_view c) {
        look(keyed('.', c));
        return false;
    });
    look(std::string(LocalName(element.name())));
    look("*");
    // A rule found under two keys (two of its classes) counts once.
    std::sort(found.begin(), found.end(), [](const Rule* a, const Rule* b) {
        if (a->selector.specificity != b->selector.specificity)
            return a->selector.specificity < b->selector.specificity;
        return a->order < b->order;
    });
    // A rule compares equal only to itself on both sort keys, so its duplicates sit next to each
    // other.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<Declaration> out;
    for (const Rule* r : found)
        for (const Declaration& d : r->declarations)
            if (d.important == important) out.push_back(d);
    return out;
}

} // namespace qmio
