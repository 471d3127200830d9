// The host's pathfinder: unite, back minus front and merge of the selected shapes.
#include "BoxGrid.h"
#include "ThreadedSteps.h"

#include <cstdint>

#include <map>

namespace qmgeo {

using qmdoc::ArtRef;
using qmdoc::Document;
using qmdoc::Status;

namespace {

// A selected shape: what of it shows (clipped by the groups that clip it) and where a result
// replacing it goes.
struct Input {
    ArtRef art;
    ArtRef top; // the outermost selected object it is part of
    bool clipping = false;
    qmdoc::PathStyle style;
    cl::Paths region;
};

struct Output {
    Contours contours;
    qmdoc::PathStyle style;
    ArtRef prep;
};

// The clip regions of the clipped groups met so far, by group.
using ClipCache = std::map<uint32_t, cl::Paths>;

// What a clipped group lets show: the union of its clipping paths; everything when it has
// none.
bool ClipRegion(const Document& doc, ArtRef group, ClipCache* cache,
                const cl::Paths** clip) {
    auto [found, added] = cache->try_emplace(group.index);
    for (ArtRef child = qmdoc::FirstChild(doc, group); added && child;
         child = qmdoc::NextSibling(doc, child)) {
        qmdoc::ArtType type = qmdoc::GetArt(doc, child)->type;
        bool shape = type == qmdoc::ArtType::Path || type == qmdoc::ArtType::CompoundPath;
        if (!shape || !qmdoc::GetStyle(doc, child).clip) continue;
        cl::Paths region;
        if (!FilledRegion(doc, child, &region)) return false;
        found->second = Combine(cl::ctUnion, found->second, region);
    }
    // Found again in the cache too, a group without clipping paths hides nothing.
    *clip = found->second.empty() ? nullptr : &found->second;
    return true;
}

bool Clip(const Document& doc, Input* input, ClipCache* cache) {
    for (ArtRef group = qmdoc::Parent(doc, input->art); group; group = qmdoc::Parent(doc, group)) {
        if (!qmdoc::GetArt(doc, group)->clipped) continue;
        const cl::Paths* clip;
        if (!ClipRegion(doc, group, cache, &clip)) return false;
        if (clip) input->region = Combine(cl::ctIntersection, input->region, *clip);
    }
    return true;
}

ArtRef Top(const Document& doc, ArtRef art) {
    ArtRef top = art;
    for (ArtRef up = qmdoc::Parent(doc, art); up; up = qmdoc::Parent(doc, up))
        if (qmdoc::GetArt(doc, up)->attributes & qmdoc::kSelected) top = up;
    return top;
}

// BadParameter for a shape out of range; Cancelled when the caller stopped the operation.
Status CollectInputs(const Document& doc, const std::vector<ArtRef>& selected, Steps* steps,
                     std::vector<Input>* inputs) {
    inputs->assign(selected.size(), {});
    return StepThrough<ClipCache>(steps, selected.size(), [&](std::size_t i, ClipCache& clips) {
        Input& input = (*inputs)[i];
        input.art = selected[i];
        input.top = Top(doc, input.art);
        input.style = qmdoc::GetStyle(doc, input.art);
        input.clipping = input.style.clip;
        input.style.clip = false;
        if (!input.clipping &&
            (!FilledRegion(doc, input.art, &input.region) || !Clip(doc, &input, &clips)))
            return Status::BadParameter;
        return Status::Ok;
    });
}

// The inputs that are shapes of their own, front to back.
std::vector<const Input*> Shapes(const std::vector<Input>& inputs) {
    std::vector<const Input*> shapes;
    for (const Input& input : inputs)
        if (!input.clipping) shapes.push_back(&input);
    return shapes;
}

cl::Paths RegionsOf(const std::vector<const Input*>& shapes) {
    cl::Paths regions;
    for (const Input* shape : shapes)
        regions.insert(regions.end(), shape->region.begin(), shape->region.end());
    return regions;
}

void Unite(const std::vector<Input>& inputs, std::vector<Output>* outputs) {
    std::vector<const Input*> shapes = Shapes(inputs);
    if (shapes.empty()) return;
    std::vector<const cl::Paths*> regions;
    for (const Input* shape : shapes)
        regions.push_back(&shape->region);
    outputs->push_back({UniteRegions(regions), shapes.front()->style, inputs.front().top});
}

void BackMinusFront(const std::vector<Input>& inputs, std::vector<Output>* outputs) {
    std::vector<const Input*> shapes = Shapes(inputs);
    if (shapes.empty()) return;
    const Input* back = shapes.back();
    shapes.pop_back();
    outputs->push_back({ToContours(cl::ctDifference, back->region, RegionsOf(shapes)), back->style,
                        inputs.front().top});
}

// What of each shape shows: its region less the regions of the shapes in front of it. Only the
// shapes whose bounds meet its own can cover any of it; a grid finds them, and a shape nothing
// in front reaches shows whole, with no sweep at all.
bool Showing(const std::vector<const Input*>& shapes, Steps* steps,
             std::vector<cl::Paths>* shows) {
    std::vector<Box> boxes;
    std::vector<std::size_t> all; // the shapes with any area
    for (const Input* shape : shapes) {
        boxes.push_back(BoxOf(shape->region));
        if (!boxes.back().Empty()) all.push_back(boxes.size() - 1);
    }
    Grid grid;
    const bool indexed = grid.Index(boxes, all);
    shows->assign(shapes.size(), {});
    // Each thread's part notes for each shape the last shape it was found in front of.
    struct Seen {
        std::vector<std::size_t> by;
    };
    Status status = StepThrough<Seen>(steps, all.size(), [&](std::size_t k, Seen& seen) {
        if (seen.by.empty()) seen.by.assign(shapes.size(), SIZE_MAX);
        const std::size_t i = all[k];
        cl::Paths front;
        auto consider = [&](std::size_t j) {
            if (j >= i || seen.by[j] == i || !Meet(boxes[j], boxes[i])) return;
            seen.by[j] = i;
            front.insert(front.end(), shapes[j]->region.begin(), shapes[j]->region.end());
        };
        if (indexed) {
            grid.ForCells(boxes[i], [&](std::size_t cell) {
                for (std::size_t j : grid.reaching[cell])
                    consider(j);
            });
        } else {
            for (std::size_t j : all)
                consider(j);
        }
        (*shows)[i] =
            front.empty() ? shapes[i]->region : Combine(cl::ctDifference, shapes[i]->region, front);
        return Status::Ok;
    });
    return status == Status::Ok;
}

// Front to back, each fill's result is what shows of the shapes of that fill; the results are
// in the order their fills first show.
bool Merge(const std::vector<Input>& inputs, Steps* steps, std::vector<Output>* outputs) {
    std::vector<const Input*> filled;
    for (const Input* shape : Shapes(inputs))
        if (IsFilled(shape->style)) filled.push_back(shape);
    std::vector<cl::Paths> shows;
    if (!Showing(filled, steps, &shows)) return false;
    std::vector<std::vector<const cl::Paths*>> parts;
    for (std::size_t i = 0; i < filled.size(); ++i) {
        const qmdoc::FillStyle& fill = filled[i]->style.fill;
        std::size_t k = 0;
        while (k < outputs->size() && (*outputs)[k].style.fill != fill)
            ++k;
        if (k == outputs->size()) {
            qmdoc::PathStyle style = filled[i]->style;
            style.stroke_paint = false;
            outputs->push_back({{}, style, filled[i]->top});
            parts.emplace_back();
        }
        parts[k].push_back(&shows[i]);
    }
    for (std::size_t k = 0; k < outputs->size(); ++k)
        (*outputs)[k].contours = UniteRegions(parts[k]);
    return true;
}

// Groups that hold nothing any more go, from the inside out.
void DisposeEmptyGroups(Document& doc, ArtRef group) {
    if (!qmdoc::GetArt(doc, group) || qmdoc::GetArt(doc, group)->type != qmdoc::ArtType::Group)
        return;
    for (ArtRef child = qmdoc::FirstChild(doc, group); child;) {
        ArtRef next = qmdoc::NextSibling(doc, child);
        DisposeEmptyGroups(doc, child);
        child = next;
    }
    if (!qmdoc::FirstChild(doc, group)) qmdoc::DisposeArt(doc, group);
}

Status Replace(Document& doc, const std::vector<Input>& inputs,
               const std::vector<Output>& outputs) {
    for (const Output& output : outputs) {
        ArtRef made;
        Status status = MakeShape(doc, output.contours, output.style, qmdoc::PaintOrder::Above,
                                  output.prep, &made);
        if (status != Status::Ok) return status;
    }
    for (const Input& input : inputs)
        if (Status status = qmdoc::DisposeArt(doc, input.art); status != Status::Ok) return status;
    for (const Input& input : inputs)
        if (!(input.top == input.art)) DisposeEmptyGroups(doc, input.top);
    return Status::Ok;
}

} // namespace

Status RunPathfinder(Document& doc, Pathfinder operation, const Progress& progress) {
    const std::vector<ArtRef> selected = SelectedShapes(doc, true);
    // A merge steps through the shapes twice: to read them, and to find what shows of each.
    const long passes = operation == Pathfinder::Merge ? 2 : 1;
    Steps steps(progress, passes * long(selected.size()));
    std::vector<Input> inputs;
    if (Status status = CollectInputs(doc, selected, &steps, &inputs); status != Status::Ok)
        return status;
    if (inputs.empty()) return Status::Ok;
    std::vector<Output> outputs;
    switch (operation) {
    case Pathfinder::Unite:
        Unite(inputs, &outputs);
        break;
    case Pathfinder::BackMinusFront:
        BackMinusFront(inputs, &outputs);
        break;
    case Pathfinder::Merge:
        if (!Merge(inputs, &steps, &outputs)) return Status::Cancelled;
        break;
    }
    for (const Output& output : outputs)
        if (Status status = CheckContours(output.contours); status != Status::Ok) return status;
    return AllOrNothing(doc, [&] { return Replace(doc, inputs, outputs); });
}

} // namespace qmgeo
