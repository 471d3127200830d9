/*
 * Thin wrappers that turn one host query into a returned value, raising any host error into the
 * caller's frame instead of returning a code. The out-variables start at neutral values (unknown
 * type, null parent, an empty style, false), and those are what is returned when the host call
 * fails without the raise leaving.
 */
#include "ArtQueries.h"

#include "ErrorTrap.h"
#include "SuiteLayouts.h"
#include "SuitePointers.h"

#include "AIGroup.h"
#include "AILayer.h"
#include "AIPath.h"

ASInt16 TypeOf(AIArtHandle art) {
    ASInt16 type = kUnknownArt;
    RaiseError(sAIArt->GetArtType(art, &type));
    return type;
}

AIArtHandle ParentOf(AIArtHandle art) {
    AIArtHandle parent = nullptr;
    RaiseError(sAIArt->GetArtParent(art, &parent));
    return parent;
}

AIPathStyle StyleOf(AIArtHandle art) {
    AIPathStyle style{};
    RaiseError(PathStyleGet(art, &style));
    return style;
}

bool LayerPrints(AILayerHandle layer) {
    AIBoolean visible = false, printed = false;
    RaiseError(sAILayer->GetLayerVisible(layer, &visible));
    // The printed flag is asked only of a visible layer, so a hidden layer answers false with a
    // single host call.
    if (visible) RaiseError(sAILayer->GetLayerPrinted(layer, &printed));
    return visible && printed;
}

bool IsHiddenArt(AIArtHandle art) {
    ASInt32 hidden = 0;
    RaiseError(sAIArt->GetArtUserAttr(art, kArtHidden, &hidden));
    return hidden != 0;
}

bool HiddenAlongParents(AIArtHandle art) {
    // Starts at art itself and climbs until ParentOf answers null, so the layer's group at the top
    // is tested as well.
    for (AIArtHandle at = art; at != nullptr; at = ParentOf(at)) {
        ASInt32 hidden = 0;
        RaiseError(sAIArt->GetArtUserAttr(at, kArtHidden, &hidden));
        if (hidden != 0) return true;
    }
    return false;
}

bool IsClippedGroup(AIArtHandle group) {
    AIBoolean clipped = false;
    RaiseError(sAIGroup->GetGroupClipped(group, &clipped));
    return clipped;
}

bool ClipsItsGroup(AIArtHandle art) {
    ASInt16 type = TypeOf(art);
    // Only paths and compound paths are asked whether they clip; any other type answers false
    // without a host call.
    if (type != kPathArt && type != kCompoundPathArt) return false;
    AIBoolean clip = false;
    RaiseError(sAIPath->GetPathIsClip(art, &clip));
    return clip;
}
