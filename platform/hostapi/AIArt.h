/* "AI Art Suite": the objects of the document's art tree.
 *
 * Every layer has a group at the root of its tree (the layer group). Inside a group the first
 * child is in front and the last behind. Handles of objects that were disposed of or taken
 * back by an undo are refused with kAIBadHandleErr; without an open document every slot
 * answers kNoDocumentErr (ValidArt: false). A null out-pointer is kSPBadParameterError. */
#ifndef QM_AIART_H
#define QM_AIART_H

#include "AITypes.h"

#define kAIArtSuite "AI Art Suite"
#define kAIArtSuiteVersion 20

/* Art types. kAnyArt only in matching specifications (AI Art Set Suite). */
#define kAnyArt (-1)
#define kUnknownArt 0
#define kGroupArt 1
#define kPathArt 2
#define kCompoundPathArt 3
#define kPlacedArt 4
#define kMysteryPathArt 5
#define kRasterArt 6
#define kPluginArt 7
#define kMeshArt 8
#define kTextFrameArt 9
#define kSymbolArt 10
#define kLegacyTextArt 11

/* User attributes: one bit each on every object. A group counts as selected only when its own
 * bit is set; selecting a child selects no ancestor. */
#define kArtSelected 1
#define kArtLocked 2
#define kArtHidden 4

/* Where a new or moved object goes, relative to a prep object. */
#define kPlaceAbove 1          /* directly in front of prep, in prep's group */
#define kPlaceBelow 2          /* directly behind prep */
#define kPlaceInsideOnTop 3    /* first child of the group (or compound path) prep */
#define kPlaceInsideOnBottom 4 /* last child of prep */
#define kPlaceAboveAll 5       /* first child of the current layer's group; prep ignored */
#define kPlaceBelowAll 6       /* last child of the current layer's group; prep ignored */

typedef struct AIArtSuite {
    /* A new empty object of a concrete type (not kAnyArt or kUnknownArt), placed by
     * paintOrder and prep. kSPBadParameterError for a bad type or order, or a prep that cannot
     * take it (inside a path, say); *newArt null on failure. */
    AIErr (*NewArt)(ASInt16 type, ASInt16 paintOrder, AIArtHandle prep, AIArtHandle* newArt);
    /* Disposes of the object and everything below it; kAICantDisposeErr for a layer group. */
    AIErr (*DisposeArt)(AIArtHandle art);
    /* Moves the object with its contents to the place paintOrder and prep name;
     * kSPBadParameterError for a place inside its own contents. */
    AIErr (*ReorderArt)(AIArtHandle art, ASInt16 paintOrder, AIArtHandle prep);
    /* A deep copy placed by paintOrder and prep, with the user attributes of the source. */
    AIErr (*DuplicateArt)(AIArtHandle art, ASInt16 paintOrder, AIArtHandle prep,
                          AIArtHandle* newArt);
    /* The layer's group, the root of its art. */
    AIErr (*GetFirstArtOfLayer)(AILayerHandle layer, AIArtHandle* art);
    /* Null for art outside every layer (the result art of plug-in art, symbol definitions). */
    AIErr (*GetLayerOfArt)(AIArtHandle art, AILayerHandle* layer);
    AIErr (*GetArtType)(AIArtHandle art, ASInt16* type);
    /* *attr = the object's attributes masked with whichAttr. */
    AIErr (*GetArtUserAttr)(AIArtHandle art, ASInt32 whichAttr, ASInt32* attr);
    /* Sets the bits of whichAttr to those of attr. whichAttr may hold only kArtSelected,
     * kArtLocked and kArtHidden (else kSPBadParameterError). */
    AIErr (*SetArtUserAttr)(AIArtHandle art, ASInt32 whichAttr, ASInt32 attr);
    /* Tree walks: the answer is null where there is no such object (the parent of a layer
     * group, the child of a path, the sibling after the last). */
    AIErr (*GetArtParent)(AIArtHandle art, AIArtHandle* parent);
    AIErr (*GetArtFirstChild)(AIArtHandle art, AIArtHandle* child);
    AIErr (*GetArtSibling)(AIArtHandle art, AIArtHandle* sibling); /* the next one behind */
    AIErr (*GetArtPriorSibling)(AIArtHandle art, AIArtHandle* sibling);
    /* Geometric bounds in page points (curves tightened, stroke width not counted); a group's
     * are its children's, a clipped group's its clipping paths'. Art without geometry (an
     * empty group or path) has the rectangle (0, 0, 0, 0). */
    AIErr (*GetArtBounds)(AIArtHandle art, AIRealRect* bounds);
    /* True when art is a live object inside a layer's tree. There is one layer list, so
     * searchAllLayerLists changes nothing. Never an error: false without a document. */
    AIBoolean (*ValidArt)(AIArtHandle art, AIBoolean searchAllLayerLists);
} AIArtSuite;

#endif
