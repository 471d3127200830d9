// Bounds of Clipper polygons and a grid of cells listing the boxes that reach into each, so
// that the shapes near one shape are found without looking at all the others.
#pragma once

#include "GeometryInternal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace qmgeo {

// Bounds in Clipper units, edges included; empty when left > right.
struct Box {
    cl::cInt left = 1, bottom = 1, right = 0, top = 0;
    bool Empty() const { return left > right; }
};

inline void Extend(Box* box, const cl::IntPoint& p) {
    if (box->Empty()) *box = {p.X, p.Y, p.X, p.Y};
    box->left = std::min(box->left, p.X);
    box->right = std::max(box->right, p.X);
    box->bottom = std::min(box->bottom, p.Y);
    box->top = std::max(box->top, p.Y);
}

inline void Extend(Box* box, const cl::Path& path) {
    for (const cl::IntPoint& p : path)
        Extend(box, p);
}

inline Box BoxOf(const cl::Paths& paths) {
    Box box;
    for (const cl::Path& path : paths)
        Extend(&box, path);
    return box;
}

inline bool Meet(const Box& a, const Box& b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// columns x rows cells over bounds, each listing the boxes that reach into it.
struct Grid {
    Box bounds;
    cl::cInt columns = 1, rows = 1;
    std::vector<std::vector<std::size_t>> reaching;

    static cl::cInt Cell(cl::cInt at, cl::cInt low, cl::cInt high, cl::cInt side) {
        return std::clamp<cl::cInt>((at - low) * side / (high - low + 1), 0, side - 1);
    }
    template <class Visit> void ForCells(const Box& box, Visit visit) const {
        for (cl::cInt row = Cell(box.bottom, bounds.bottom, bounds.top, rows);
             row <= Cell(box.top, bounds.bottom, bounds.top, rows); ++row)
            for (cl::cInt column = Cell(box.left, bounds.left, bounds.right, columns);
                 column <= Cell(box.right, bounds.left, bounds.right, columns); ++column)
                visit(std::size_t(row * columns + column));
    }

    // Cells of about the shape of the bounds, so that boxes in a long row (the dashes of a
    // line) are parted as well as boxes spread over a square.
    void Shape(std::size_t count) {
        double cells = std::clamp(std::ceil(double(count) / 4), 1.0, 1024.0 * 1024.0);
        double width = std::max(double(bounds.right - bounds.left) + 1, 1.0);
        double height = std::max(double(bounds.top - bounds.bottom) + 1, 1.0);
        columns = cl::cInt(std::clamp(std::round(std::sqrt(cells * width / height)), 1.0, cells));
        rows = cl::cInt(std::clamp(std::ceil(cells / double(columns)), 1.0, cells));
    }

    // Lists the boxes of which (none empty) in cells of about four boxes each. False, with no
    // cells, when the boxes spread over so much of the whole that the cells would list each
    // many times over.
    bool Index(const std::vector<Box>& boxes, const std::vector<std::size_t>& which) {
        bounds = {};
        reaching.clear();
        for (std::size_t i : which)
            Extend(&bounds, {{boxes[i].left, boxes[i].bottom}, {boxes[i].right, boxes[i].top}});
        Shape(which.size());
        std::size_t entries = 0;
        for (std::size_t i : which)
            ForCells(boxes[i], [&](std::size_t) { ++entries; });
        if (entries > 16 * which.size() + 4096) return false;
        reaching.resize(std::size_t(columns * rows));
        for (std::size_t i : which)
            ForCells(boxes[i], [&](std::size_t cell) { reaching[cell].push_back(i); });
        return true;
    }
};

// The boxes in clusters whose members' boxes meet, directly or through others of the cluster:
// polygons of different clusters cannot overlap, so each cluster can be filled or united on
// its own. Empty boxes are clusters of their own. One cluster of all when the boxes spread
// over too much of the whole to be indexed.
inline std::vector<std::vector<std::size_t>> Clusters(const std::vector<Box>& boxes) {
    std::vector<std::size_t> all, parent(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        parent[i] = i;
        if (!boxes[i].Empty()) all.push_back(i);
    }
    Grid grid;
    if (!grid.Index(boxes, all)) {
        std::vector<std::size_t> every(boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i)
            every[i] = i;
        return {every};
    }
    auto root = [&](std::size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    for (const std::vector<std::size_t>& cell : grid.reaching)
        for (std::size_t a = 0; a < cell.size(); ++a)
            for (std::size_t b = a + 1; b < cell.size(); ++b)
                if (Meet(boxes[cell[a]], boxes[cell[b]])) parent[root(cell[a])] = root(cell[b]);
    std::vector<std::vector<std::size_t>> clusters;
    std::vector<std::size_t> slot(boxes.size(), boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        std::size_t r = root(i);
        if (slot[r] == boxes.size()) {
            slot[r] = clusters.size();
            clusters.emplace_back();
        }
        clusters[slot[r]].push_back(i);
    }
    return clusters;
}

} // namespace qmgeo
