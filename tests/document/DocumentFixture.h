// A fresh document and short ways to fill it, for the document library's tests.
#pragma once

#include "DocumentModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace qmdoc {

// Sets the anchor and both handles to (h, v), with the last flag true.
inline Segment Corner(double h, double v) {
    return {{h, v}, {h, v}, {h, v}, true};
}

class DocumentTest : public ::testing::Test {
  public:
    // Each test gets a fresh document. As a base member it exists before a derived fixture's
    // member initializers call Add.
    std::unique_ptr<Document> doc = NewDocument();

    ArtRef Add(ArtType type, PaintOrder order = PaintOrder::BelowAll, ArtRef prep = {}) {
        ArtRef art;
        // EXPECT, not ASSERT, so a refused creation is reported and the caller goes on with a
        // default handle.
        EXPECT_EQ(NewArt(*doc, type, order, prep, &art), Status::Ok);
        return art;
    }
    ArtRef AddInside(ArtRef group, ArtType type) {
        // Placing at the bottom inside keeps children in call order.
        return Add(type, PaintOrder::InsideOnBottom, group);
    }
    ArtRef AddPath(const std::vector<Segment>& segments, bool closed = false,
                   PaintOrder order = PaintOrder::BelowAll, ArtRef prep = {}) {
        ArtRef path = Add(ArtType::Path, order, prep);
        EXPECT_EQ(SetSegments(*doc, path, 0, int(segments.size()), segments.data()), Status::Ok);
        EXPECT_EQ(SetClosed(*doc, path, closed), Status::Ok);
        return path;
    }
    std::vector<Segment> Segments(ArtRef path) {
        // SegmentCount is -1 for art that is no path, so max gives such art an empty list.
        std::vector<Segment> out(std::max(SegmentCount(*doc, path), 0));
        EXPECT_EQ(GetSegments(*doc, path, 0, int(out.size()), out.data()), Status::Ok);
        return out;
    }
    std::vector<ArtRef> Children(ArtRef group) {
        std::vector<ArtRef> out;
        for (ArtRef a = FirstChild(*doc, group); a; a = NextSibling(*doc, a))
            out.push_back(a);
        return out;
    }
    // The children read back to front, so a broken prev link shows.
    std::vector<ArtRef> ChildrenBackwards(ArtRef group) {
        std::vector<ArtRef> out;
        for (ArtRef a = LastChild(*doc, group); a; a = PriorSibling(*doc, a))
            out.insert(out.begin(), a);
        return out;
    }
    // A layer's first art is its root group.
    ArtRef LayerGroup(int index = 0) { return FirstArtOfLayer(*doc, NthLayer(*doc, index)); }
};

} // namespace qmdoc
