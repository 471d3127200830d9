/* "AI Art Set Suite": lists of art handles.
 *
 * An art set is a host object from NewArtSet until DisposeArtSet; a set the host does not know
 * (never made, or disposed of) is refused with kAIBadHandleErr. The filling slots list objects
 * in tree order: layer by layer from the top layer, inside a layer front (first child) to back,
 * a parent before its children. A layer's group is never listed. A set is a snapshot: it is not
 * updated when art changes, so its entries may refer to objects that are gone (AI Art Suite
 * ValidArt tells). Filling a set replaces what it held. Slots that read the document answer
 * kNoDocumentErr without one. */
#ifndef QM_AIARTSET_H
#define QM_AIARTSET_H

#include "AITypes.h"

#define kAIArtSetSuite "AI Art Set Suite"
#define kAIArtSetSuiteVersion 9

/* One matching specification: objects of type (kAnyArt: every type) whose user attributes
 * masked with whichAttr equal attr. */
typedef struct AIArtSpec {
    ASInt16 type;
    ASInt32 whichAttr;
    ASInt32 attr;
} AIArtSpec;

typedef struct AIArtSetSuite {
    /* A new empty set. */
    AIErr (*NewArtSet)(AIArtSet* artSet);
    /* Disposes of *artSet and sets it null. */
    AIErr (*DisposeArtSet)(AIArtSet* artSet);
    AIErr (*CountArtSet)(AIArtSet artSet, size_t* count);
    /* The entry at index (from 0); kAIIndexOutOfRangeErr at or past the count, *art null. */
    AIErr (*IndexArtSet)(AIArtSet artSet, size_t index, AIArtHandle* art);
    /* Every object whose own selected attribute is set. */
    AIErr (*SelectedArtSet)(AIArtSet artSet);
    /* Every object matching at least one of the numSpecs specifications (0: none matches).
     * kSPBadParameterError for a negative count, null specs or an unknown type. */
    AIErr (*MatchingArtSet)(const AIArtSpec* specs, ASInt16 numSpecs, AIArtSet artSet);
    /* Every object of the layer at any depth. */
    AIErr (*LayerArtSet)(AILayerHandle layer, AIArtSet artSet);
    /* Appends a live object; an object already in the set stays where it is. */
    AIErr (*AddArtToArtSet)(AIArtSet artSet, AIArtHandle art);
    /* Removes the entry of art, live or gone; art not in the set changes nothing. */
    AIErr (*RemoveArtFromArtSet)(AIArtSet artSet, AIArtHandle art);
} AIArtSetSuite;

#endif
