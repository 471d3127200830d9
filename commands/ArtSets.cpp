/*
 * Builds host art sets through one helper that releases a half-made set and zeroes its count when
 * filling fails. It also changes the selection and walks a subtree depth-first over the host's
 * first-child, sibling and parent links. Most functions run their body under RunGuarded, so a
 * raise inside becomes the returned code, and HeldArtSet releases a set when its scope ends, so
 * such raises cannot leak it. The compound-path set is a matching set that is then filtered in
 * place by the selection state of each compound's first child.
 */
#include "ArtSets.h"

#include "ErrorTrap.h"
#include "SuiteLayouts.h"
#include "SuitePointers.h"

#include "AIDocument.h"
#include "AIPathStyle.h"

namespace {

// Makes *set anew and fills it with fill(set); the set is released again when that fails.
template <typename Fill> int32_t MakeArtSet(AIArtSet* set, size_t* count, Fill&& fill) {
    *set = nullptr;
    // A failing NewArtSet, fill or count call raises out of the lambda and comes back as result.
    int32_t result = RunGuarded([&]() -> int32_t {
        RaiseError(sAIArtSet->NewArtSet(set));
        RaiseError(fill(*set));
        RaiseError(sAIArtSet->CountArtSet(*set, count));
        return 0;
    });
    // On failure the partial set is released and the count zeroed, so the caller has nothing to
    // walk and nothing left to release.
    if (result != 0) {
        ReleaseArtSet(set);
        *count = 0;
    }
    return result;
}

} // namespace

AIArtHandle HeldArtSet::operator[](size_t index) const {
    AIArtHandle art = nullptr;
    RaiseError(sAIArtSet->IndexArtSet(set, index, &art));
    return art;
}

int32_t GetSelectedArtSet(AIArtSet* set, size_t* count) {
    return MakeArtSet(set, count, [](AIArtSet s) { return sAIArtSet->SelectedArtSet(s); });
}

int32_t GetMatchingArtSet(const AIArtSpec* specs, int16_t specCount, AIArtSet* set, size_t* count) {
    return MakeArtSet(set, count,
                      [&](AIArtSet s) { return sAIArtSet->MatchingArtSet(specs, specCount, s); });
}

int32_t GetSelectedPathSet(AIArtSet* set, size_t* count) {
    const AIArtSpec spec{kPathArt, kArtSelected, kArtSelected};
    return GetMatchingArtSet(&spec, 1, set, count);
}

int32_t GetSelectedCompoundPathSet(AIArtSet* set, size_t* count) {
    // A mask and value of 0 match every compound path whatever its attributes; the selection test
    // is made below on each first child.
    const AIArtSpec spec{kCompoundPathArt, 0, 0};
    int32_t result = GetMatchingArtSet(&spec, 1, set, count);
    if (result != 0) return result;
    result = RunGuarded([&]() -> int32_t {
        for (size_t i = 0; i < *count; ++i) {
            AIArtHandle compound = nullptr, child = nullptr;
            RaiseError(sAIArtSet->IndexArtSet(*set, i, &compound));
            RaiseError(sAIArt->GetArtFirstChild(compound, &child));
            int32_t selected = 0;
            // A missing child, or one the host no longer reports valid, counts as unselected, so
            // its compound is dropped.
            if (child != nullptr && sAIArt->ValidArt(child, true)) {
                RaiseError(sAIArt->GetArtUserAttr(child, kArtSelected, &selected));
            }
            if (selected == 0) {
                RaiseError(sAIArtSet->RemoveArtFromArtSet(*set, compound));
                // Removal shifts the later entries down one, so i steps back to look at the same
                // index again. At index 0 the unsigned value wraps and the loop's ++i brings it
                // back: with count 3 and entry 0 removed, i becomes SIZE_MAX, then 0, and count
                // becomes 2.
                --i;
                --*count;
            }
        }
        return 0;
    });
    if (result != 0) {
        ReleaseArtSet(set);
        *count = 0;
    }
    return result;
}

// A failing GetSelectedPathSet raises into the caller's frame; HeldArtSet releases the set both
// then and on return.
int32_t CountSelectedPaths() {
    HeldArtSet paths;
    RaiseError(GetSelectedPathSet(&paths.set, &paths.count));
    return static_cast<int32_t>(paths.count);
}

int32_t DeselectAll() {
    return RunGuarded([]() -> int32_t {
        HeldArtSet selection;
        RaiseError(GetSelectedArtSet(&selection.set, &selection.count));
        // The set is a snapshot taken before any change, so clearing the selected bit does not
        // disturb the walk.
        for (size_t i = 0; i < selection.count; ++i)
            RaiseError(sAIArt->SetArtUserAttr(selection[i], kArtSelected, 0));
        return 0;
    });
}

int32_t ReselectValidArt(AIArtSet set) {
    return RunGuarded([&]() -> int32_t {
        size_t count = 0;
        RaiseError(sAIArtSet->CountArtSet(set, &count));
        for (size_t i = 0; i < count; ++i) {
            AIArtHandle art = nullptr;
            RaiseError(sAIArtSet->IndexArtSet(set, i, &art));
            // Entries disposed of since the set was taken are skipped rather than raising.
            if (sAIArt->ValidArt(art, true)) {
                RaiseError(sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected));
            }
        }
        return 0;
    });
}

int32_t ReleaseArtSet(AIArtSet* set) {
    if (*set == nullptr) return 0;
    return RunGuarded([&]() -> int32_t {
        // The set is nulled even when the dispose fails, so a second release, such as HeldArtSet's
        // destructor, does not dispose of it again. The error is raised only after that.
        AIErr error = sAIArtSet->DisposeArtSet(set);
        *set = nullptr;
        RaiseError(error);
        return 0;
    });
}

int32_t SetUserAttrInSubtree(AIArtHandle root, int32_t mask, int32_t value) {
    return RunGuarded([&]() -> int32_t {
        // Root first, then each successor until NextArtInSubtree answers null, so root and every
        // descendant get the attribute.
        for (AIArtHandle art = root; art != nullptr;) {
            RaiseError(sAIArt->SetArtUserAttr(art, mask, value));
            RaiseError(NextArtInSubtree(root, art, &art));
        }
        return 0;
    });
}

int32_t NextArtInSubtree(AIArtHandle root, AIArtHandle object, AIArtHandle* next) {
    return RunGuarded([&]() -> int32_t {
        *next = nullptr;
        AIArtHandle found = nullptr;
        RaiseError(sAIArt->GetArtFirstChild(object, &found));
        // A first child is always next. At root itself, a root without children ends the walk
        // instead of moving on to root's siblings.
        if (found != nullptr || object == root) {
            *next = found;
            return 0;
        }
        // No children: the next sibling, climbing out until one has a sibling or root is hit.
        for (AIArtHandle at = object; at != root;) {
            RaiseError(sAIArt->GetArtSibling(at, &found));
            if (found != nullptr) {
                *next = found;
                return 0;
            }
            RaiseError(sAIArt->GetArtParent(at, &at));
            // A null parent means the climb left the layer without meeting root (object was not
            // under root); the walk ends with null.
            if (at == nullptr) break;
        }
        return 0;
    });
}

int32_t CollectSelectedPaths(std::vector<AIArtHandle>* list) {
    return RunGuarded([&]() -> int32_t {
        list->clear();
        HeldArtSet paths;
        RaiseError(GetSelectedPathSet(&paths.set, &paths.count));
        for (size_t i = 0; i < paths.count; ++i) {
            AIArtHandle path = paths[i], parent = nullptr;
            RaiseError(sAIArt->GetArtParent(path, &parent));
            // Paths without a parent are left out of the list.
            if (parent != nullptr) list->push_back(path);
        }
        return 0;
    });
}

int32_t RefreshDocument() {
    return RunGuarded([]() -> int32_t {
        RaiseError(DocumentRedraw());
        return 0;
    });
}

int32_t SelectFirstTwoLayerArts(AILayerHandle layer) {
    return RunGuarded([&]() -> int32_t {
        HeldArtSet arts;
        RaiseError(MakeArtSet(&arts.set, &arts.count,
                              [&](AIArtSet s) { return sAIArtSet->LayerArtSet(layer, s); }));
        // Indexes 0 and 1 are fixed; operator[] raises when the set holds fewer entries.
        for (size_t i = 0; i < 2; ++i) {
            AIArtHandle art = arts[i];
            AIPathStyle style;
            PathStyleGet(art, &style);
            if (sAIArt->ValidArt(art, true)) {
                RaiseError(sAIArt->SetArtUserAttr(art, kArtSelected, kArtSelected));
            }
        }
        return 0;
    });
}
