#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "DocumentModel.h"

namespace qmdoc {

namespace {

// One object being counted: a group walks its children, a symbol instance or plug-in art the
// one tree it draws (inner), whose count is kept for its next use.
struct Frame {
    ArtRef next;  // the next object to count inside it, null when done
    bool single;  // draws inner: next is inner and nothing after it
    ArtRef inner;
    size_t count; // itself and what was counted inside it so far
};

} // namespace

size_t ExpandedObjectCount(const Document& doc, const std::vector<ArtRef>& roots, size_t most) {
    std::unordered_map<uint32_t, size_t> counted; // trees symbols and plug-in art draw
    std::unordered_set<uint32_t> open;            // such trees being counted
    std::vector<Frame> stack;
    // Counts art at once (into *n) when it needs no walk, else pushes its frame.
    auto start = [&](ArtRef ref, size_t* n) {
        const Art* art = GetArt(doc, ref);
        *n = 0;
        if (!art || (art->attributes & kHidden)) return;
        if (art->type == ArtType::Group) {
            stack.push_back({FirstChild(doc, ref), false, {}, 1});
            return;
        }
        ArtRef inner;
        if (art->type == ArtType::Symbol) {
            if (const Symbol* symbol = GetSymbol(doc, art->symbol)) inner = symbol->art;
        } else if (art->type == ArtType::PluginArt) {
            inner = art->plugin_result;
        }
        *n = 1;
        if (!inner || open.count(inner.index)) return; // a symbol showing itself counts once
        if (auto done = counted.find(inner.index); done != counted.end()) {
            *n = std::min(1 + done->second, most + 1);
            return;
        }
        *n = 0;
        open.insert(inner.index);
        stack.push_back({inner, true, inner, 1});
    };
    size_t total = 0;
    for (ArtRef root : roots) {
        size_t n = 0;
        start(root, &n);
        total = std::min(total + n, most + 1);
        while (!stack.empty() && total <= most) {
            const size_t at = stack.size() - 1;
            if (ArtRef child = stack[at].next) {
                stack[at].next = stack[at].single ? ArtRef{} : NextSibling(doc, child);
                start(child, &n);
                stack[at].count = std::min(stack[at].count + n, most + 1);
                if (stack[at].count > most) return most + 1;
                continue;
            }
            Frame done = stack.back();
            stack.pop_back();
            if (done.single) {
                counted[done.inner.index] = done.count - 1;
                open.erase(done.inner.index);
            }
            size_t& into = stack.empty() ? total : stack.back().count;
            into = std::min(into + done.count, most + 1);
            if (into > most) return most + 1;
        }
        if (total > most) return most + 1;
    }
    return total;
}

} // namespace qmdoc
