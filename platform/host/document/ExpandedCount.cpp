#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "DocumentModel.h"

namespace qmdoc {

namespace {

// a + b, held at most + 1 so that sums of billions stay exact enough to compare.
size_t Sum(size_t a, size_t b, size_t most) {
    return std::min(a + b, most + 1);
}

void Add(ExpandedSize& into, const ExpandedSize& more, const ExpandedSize& most) {
    into.objects = Sum(into.objects, more.objects, most.objects);
    into.points = Sum(into.points, more.points, most.points);
    into.picture_bytes = Sum(into.picture_bytes, more.picture_bytes, most.picture_bytes);
    into.longest_text = std::max(into.longest_text, more.longest_text);
}

bool Past(const ExpandedSize& size, const ExpandedSize& most) {
    return size.objects > most.objects || size.points > most.points ||
           size.picture_bytes > most.picture_bytes || size.longest_text > most.longest_text;
}

// What one object takes by itself.
ExpandedSize Own(const Art& art, const PlacedPictureBytes& placed) {
    ExpandedSize own{1, 0, 0};
    if (art.path) own.points = art.path->segments.size();
    if (art.text) {
        own.longest_text = art.text->text.size();
        own.points = std::min(own.longest_text, SIZE_MAX / kTextBytePoints) * kTextBytePoints;
    }
    if (art.pixels) own.picture_bytes = art.pixels->size();
    if (art.type == ArtType::Placed && placed) own.picture_bytes = placed(art.file);
    return own;
}

// One object being counted: a group or compound path walks its children, a symbol instance or
// plug-in art the one tree it draws (inner), whose size is kept for its next use.
struct Frame {
    ArtRef next; // the next object to count inside it, null when done
    bool single; // draws inner: next is inner and nothing after it
    ArtRef inner;
    ExpandedSize own;  // the instance itself, added once inner is counted
    ExpandedSize size; // what was counted inside it so far (a group: with itself)
};

} // namespace

ExpandedSize MeasureExpanded(const Document& doc, const std::vector<ArtRef>& roots,
                             const ExpandedSize& most, const PlacedPictureBytes& placed) {
    std::unordered_map<uint32_t, ExpandedSize> counted; // trees symbols and plug-in art draw
    std::unordered_set<uint32_t> open;                  // such trees being counted
    std::vector<Frame> stack;
    // Counts art at once (into *n) when it needs no walk, else pushes its frame.
    auto start = [&](ArtRef ref, ExpandedSize* n) {
        const Art* art = GetArt(doc, ref);
        *n = {};
        if (!art || (art->attributes & kHidden)) return;
        if (art->type == ArtType::Group || art->type == ArtType::CompoundPath) {
            stack.push_back({FirstChild(doc, ref), false, {}, {}, Own(*art, placed)});
            return;
        }
        ArtRef inner;
        if (art->type == ArtType::Symbol) {
            if (const Symbol* symbol = GetSymbol(doc, art->symbol)) inner = symbol->art;
        } else if (art->type == ArtType::PluginArt) {
            inner = art->plugin_result;
        }
        *n = Own(*art, placed);
        if (!inner || open.count(inner.index)) return; // a symbol showing itself counts once
        if (auto done = counted.find(inner.index); done != counted.end()) {
            Add(*n, done->second, most);
            return;
        }
        open.insert(inner.index);
        stack.push_back({inner, true, inner, *n, {}});
        *n = {};
    };
    ExpandedSize total;
    for (ArtRef root : roots) {
        ExpandedSize n;
        start(root, &n);
        Add(total, n, most);
        while (!stack.empty() && !Past(total, most)) {
            const size_t at = stack.size() - 1;
            if (ArtRef child = stack[at].next) {
                stack[at].next = stack[at].single ? ArtRef{} : NextSibling(doc, child);
                start(child, &n); // may push a frame
                Add(stack[at].size, n, most);
                if (Past(stack[at].size, most)) return stack[at].size;
                continue;
            }
            Frame done = stack.back();
            stack.pop_back();
            if (done.single) {
                counted[done.inner.index] = done.size;
                open.erase(done.inner.index);
                Add(done.size, done.own, most);
            }
            ExpandedSize& into = stack.empty() ? total : stack.back().size;
            Add(into, done.size, most);
            if (Past(into, most)) return into;
        }
        if (Past(total, most)) return total;
    }
    return total;
}

std::string ExpandedSizeRefusal(const Document& doc, const std::vector<ArtRef>& roots,
                                const PlacedPictureBytes& placed) {
    const ExpandedSize& most = kExpandedBudget;
    // A file placed many times is looked at once.
    std::unordered_map<std::string, size_t> sizes;
    PlacedPictureBytes once;
    if (placed)
        once = [&](const std::string& file) {
            auto [at, fresh] = sizes.try_emplace(file, 0);
            if (fresh) at->second = placed(file);
            return at->second;
        };
    ExpandedSize size = MeasureExpanded(doc, roots, most, once);
    if (size.longest_text > most.longest_text)
        return "text of more than " + std::to_string(most.longest_text) + " bytes in one object";
    std::string what = size.objects > most.objects ? std::to_string(most.objects) + " objects"
                       : size.points > most.points
                           ? std::to_string(most.points) + " points of paths and text"
                       : size.picture_bytes > most.picture_bytes
                           ? std::to_string(most.picture_bytes >> 20) + " MB of pictures"
                           : "";
    return what.empty() ? "" : "more than " + what + " once its symbols are expanded";
}

} // namespace qmdoc
