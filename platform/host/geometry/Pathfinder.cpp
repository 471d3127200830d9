// The host's pathfinder: unite, back minus front and merge of the selected shapes.
#include "GeometryInternal.h"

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

// What a clipped group lets show: the union of its clipping paths; everything when it has
// none.
bool ClipRegion(const Document& doc, ArtRef group, std::map<uint32_t, cl::Paths>* cache,
                const cl::Paths** clip) {
    auto [found, added] = cache->try_emplace(group.index);
    *clip = &found->second;
    if (!added) return true;
    for (ArtRef child = qmdoc::FirstChild(doc, group); child;
         child = qmdoc::NextSibling(doc, child)) {
        qmdoc::ArtType type = qmdoc::GetArt(doc, child)->type;
        bool shape = type == qmdoc::ArtType::Path || type == qmdoc::ArtType::CompoundPath;
        if (!shape || !qmdoc::GetStyle(doc, child).clip) continue;
        cl::Paths region;
        if (!FilledRegion(doc, child, &region)) return false;
        found->second = Combine(cl::ctUnion, found->second, region);
    }
    if (found->second.empty()) *clip = nullptr;
    return true;
}

bool Clip(const Document& doc, Input* input, std::map<uint32_t, cl::Paths>* cache) {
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

bool CollectInputs(const Document& doc, std::vector<Input>* inputs) {
    std::map<uint32_t, cl::Paths> clips;
    std::vector<ArtRef> selected = SelectedShapes(doc, true);
    inputs->reserve(selected.size());
    for (ArtRef art : selected) {
        Input input;
        input.art = art;
        input.top = Top(doc, art);
        input.style = qmdoc::GetStyle(doc, art);
        input.clipping = input.style.clip;
        input.style.clip = false;
        if (!input.clipping &&
            (!FilledRegion(doc, art, &input.region) || !Clip(doc, &input, &clips)))
            return false;
        inputs->push_back(std::move(input));
    }
    return true;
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

// Front to back, each run of inputs of one fill adds what the inputs in front leave of it to
// that fill's result.
void Merge(const std::vector<Input>& inputs, std::vector<Output>* outputs) {
    std::vector<const Input*> filled;
    for (const Input* shape : Shapes(inputs))
        if (IsFilled(shape->style)) filled.push_back(shape);
    std::vector<cl::Paths> parts;
    cl::Paths covered;
    for (std::size_t first = 0, end; first < filled.size(); first = end) {
        const qmdoc::FillStyle& fill = filled[first]->style.fill;
        end = first + 1;
        while (end < filled.size() && filled[end]->style.fill == fill)
            ++end;
        std::vector<const Input*> run(filled.begin() + first, filled.begin() + end);
        cl::Paths area = Combine(cl::ctUnion, RegionsOf(run), {});
        std::size_t k = 0;
        while (k < outputs->size() && (*outputs)[k].style.fill != fill)
            ++k;
        if (k == outputs->size()) {
            qmdoc::PathStyle style = run.front()->style;
            style.stroke_paint = false;
            outputs->push_back({{}, style, run.front()->top});
            parts.emplace_back();
        }
        cl::Paths shows = Combine(cl::ctDifference, area, covered);
        parts[k].insert(parts[k].end(), shows.begin(), shows.end());
        covered = Combine(cl::ctUnion, covered, area);
    }
    for (std::size_t k = 0; k < outputs->size(); ++k)
        (*outputs)[k].contours = ToContours(cl::ctUnion, parts[k]);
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

Status RunPathfinder(Document& doc, Pathfinder operation) {
    std::vector<Input> inputs;
    if (!CollectInputs(doc, &inputs)) return Status::BadParameter;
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
        Merge(inputs, &outputs);
        break;
    }
    for (const Output& output : outputs)
        if (Status status = CheckContours(output.contours); status != Status::Ok) return status;
    return AllOrNothing(doc, [&] { return Replace(doc, inputs, outputs); });
}

} // namespace qmgeo
