/*
 * Changes the selected geometry only by asking the host: a menu item found by its key name, the
 * Offset Path action played with a value block, and the pathfinder operations called through a
 * table of the suite's functions. Each public function wraps its body in RunGuarded, so an error
 * raised with RaiseError inside it becomes its return code. The host's cancel result, the cancel
 * key and a pathfinder out-of-memory result all end as kUserCanceledError. After a host operation
 * the document is refreshed and the remembered set is selected again, so the next step starts from
 * the changed selection.
 */
#include "HostOperations.h"

#include <cmath>
#include <cstring>

#include "ArtQueries.h"
#include "ArtSets.h"
#include "ErrorCodes.h"
#include "ErrorTrap.h"
#include "LoopProgress.h"
#include "PathGeometry.h"
#include "SuitePointers.h"

#include "AIActionManager.h"
#include "AIBlendStyle.h"
#include "AIMessages.h"
#include "AIPath.h"
#include "AIPathStyle.h"
#include "AIPathfinder.h"

namespace {

constexpr float kThinnestStroke = 0.01f;
constexpr AIReal kShortestPath = 1.0;

// Checked after a host operation returns, so a cancel key pressed during it ends the command even
// when the host reported success.
void RaiseWhenCancelled() {
    if (sAIUser->Cancel()) RaiseError(kUserCanceledError);
}

// The host's long operations stop at the cancel key too and then answer kCanceledErr: the
// user's cancel, which ends the command without a message.
AIErr AsUserCancel(AIErr result) {
    return result == kCanceledErr ? AIErr(kUserCanceledError) : result;
}

// A value block of the host's, disposed of with its holder.
struct ValueBlock {
    // Stays null when NewValueBlock fails, so the destructor then disposes of nothing; copying is
    // deleted so that only one holder disposes of the block.
    AIActionValueBlock block = nullptr;
    ValueBlock() { RaiseError(sAIActionManager->NewValueBlock(&block)); }
    ValueBlock(const ValueBlock&) = delete;
    ValueBlock& operator=(const ValueBlock&) = delete;
    ~ValueBlock() {
        if (block != nullptr) sAIActionManager->DisposeValueBlock(block);
    }
};

// Only these two exact language keys are recognised; every other string falls through to the bevel
// join.
ASInt32 JoinValue(const char* joinKey) {
    if (std::strcmp(joinKey, "<kMiterJoinType>") == 0) return kOffsetJoinMiter;
    if (std::strcmp(joinKey, "<kRoundJoinType>") == 0) return kOffsetJoinRound;
    return kOffsetJoinBevel;
}

bool IsPath(AIArtHandle art) {
    return TypeOf(art) == kPathArt;
}

// A hairline too thin to outline is widened; a path too short to show is dropped.
void PrepareStroke(AIArtHandle path) {
    AIPathStyle style = StyleOf(path);
    // Only a painted stroke is touched: a width of 0.004 becomes 0.01, while fills and unpainted
    // strokes keep their style.
    if (style.strokePaint && style.stroke.width < kThinnestStroke) {
        style.stroke.width = kThinnestStroke;
        RaiseError(sAIPathStyle->SetPathStyle(path, &style));
    }
    AIReal length = 0;
    // The length is measured after the widening, so a short hairline is widened and then disposed
    // of anyway when it is under 1 point long.
    RaiseError(sAIPath->GetPathLength(path, &length, 1.0));
    if (length < kShortestPath) RaiseError(sAIArt->DisposeArt(path));
}

// The offset would move this path inwards past its own size, so it would vanish anyway.
bool ShrinksAway(AIArtHandle path, float offset) {
    // For example, a counterclockwise path with offset 5 takes the shrinking branch; with bounds 4
    // wide and 3 tall both sides are under 5, so it is dropped, while bounds 6 by 3 keep it
    // because the offset must reach both sides.
    bool clockwise = IsPathClockwise(path);
    if (!((!clockwise && offset > 0) || (clockwise && offset < 0))) return false;
    AIRealRect bounds;
    RaiseError(sAIArt->GetArtBounds(path, &bounds));
    double size = std::fabs(offset);
    return size >= std::fabs(bounds.right - bounds.left) &&
           size >= std::fabs(bounds.top - bounds.bottom);
}

int32_t DispatchPathfinder(int32_t operation, AIPathfinderData* data) {
    return RunGuarded([&]() -> int32_t {
        // The index is the position in this array: 0 unites, 3 is back minus front, 8 merges, as
        // the wrappers at the end use.
        const AIPathfinderOperation operations[] = {sAIPathfinder->DoUniteEffect,
                                                    sAIPathfinder->DoIntersectEffect,
                                                    sAIPathfinder->DoExcludeEffect,
                                                    sAIPathfinder->DoBackMinusFrontEffect,
                                                    sAIPathfinder->DoFrontMinusBackEffect,
                                                    sAIPathfinder->DoDivideEffect,
                                                    sAIPathfinder->DoOutlineEffect,
                                                    sAIPathfinder->DoTrimEffect,
                                                    sAIPathfinder->DoMergeEffect,
                                                    sAIPathfinder->DoCropEffect,
                                                    sAIPathfinder->DoHardEffect,
                                                    sAIPathfinder->DoSoftEffect,
                                                    sAIPathfinder->DoTrapEffect};
        // A number out of range returns 0 without calling the host.
        if (operation < 0 || operation >= 13) return 0;
        AIFilterMessage message{};
        AIErr result = operations[operation](data, &message);
        // Running out of memory ends the command without a message.
        if (result == kSPOutOfMemoryError) return kUserCanceledError;
        RaiseError(AsUserCancel(result));
        return 0;
    });
}

// Runs the operation on the selection and selects again what of it is still there.
int32_t RunOnSelection(int32_t operation, size_t fewestObjects) {
    return RunGuarded([&]() -> int32_t {
        // The set is taken before the operation runs, because the operation replaces the selected
        // objects.
        HeldArtSet kept;
        RaiseError(GetSelectedArtSet(&kept.set, &kept.count));
        // With fewestObjects 2 a single selected object is left as it is and 0 is returned; with 0
        // the check never stops the operation.
        if (kept.count < fewestObjects) return 0;
        RaiseError(RunPathfinderOperation(operation));
        RaiseWhenCancelled();
        RaiseError(RefreshDocument());
        RaiseError(ReselectValidArt(kept.set));
        return 0;
    });
}

} // namespace

// Walks the host's menu items in index order and stops at the first exact key-name match, so when
// two items share a name the lower index wins.
int32_t InvokeMenuItemByName(const char* itemName, const char* caller, const char* selector) {
    return RunGuarded([&]() -> int32_t {
        ASInt32 count = 0;
        RaiseError(sAIMenu->CountMenuItems(&count));
        AIMenuItemHandle found = nullptr;
        for (ASInt32 i = 0; i < count && found == nullptr; ++i) {
            AIMenuItemHandle item = nullptr;
            const char* name = nullptr;
            RaiseError(sAIMenu->GetNthMenuItem(i, &item));
            RaiseError(sAIMenu->GetMenuItemKeyName(item, &name));
            if (name != nullptr && std::strcmp(name, itemName) == 0) found = item;
        }
        if (found == nullptr) RaiseError(kMenuItemNotFoundError);
        SPPluginRef plugin = nullptr;
        RaiseError(sAIMenu->GetMenuItemPlugin(found, &plugin));
        AIMenuMessage message{};
        RaiseError(sSPInterface->SetupMessage(plugin, &message));
        message.menuItem = found;
        SPErr result = 0;
        SPErr sent = sSPInterface->SendMessage(plugin, caller, selector, &message, &result);
        // The message is emptied before either error is raised, because RaiseError leaves the
        // frame and would skip this cleanup; a send failure is reported ahead of the receiver's
        // own result.
        sSPInterface->EmptyMessage(plugin, &message);
        RaiseError(sent);
        RaiseError(result);
        return 0;
    });
}

int32_t OutlineSelectedStrokes() {
    return RunGuarded([]() -> int32_t {
        HeldArtSet selection;
        // The selection is taken before outlining so that what is left of it can be selected again
        // after the host command.
        RaiseError(GetSelectedArtSet(&selection.set, &selection.count));
        for (size_t i = 0; i < selection.count; ++i) {
            AIArtHandle art = selection[i];
            if (IsPath(art)) PrepareStroke(art);
        }
        RaiseError(AsUserCancel(InvokeMenuItemByName("OffsetPath v22", "AI Menu", "AI Go")));
        RaiseWhenCancelled();
        RaiseError(RefreshDocument());
        RaiseError(ReselectValidArt(selection.set));
        RaiseError(ReleaseArtSet(&selection.set));

        HeldArtSet paths;
        // The outlined shapes are read again as the selected paths, and each is set not to be
        // isolated for blending.
        RaiseError(GetSelectedPathSet(&paths.set, &paths.count));
        for (size_t i = 0; i < paths.count; ++i) {
            RaiseError(sAIBlendStyle->SetIsolated(paths[i], false));
        }
        return 0;
    });
}

int32_t OffsetSelection(float offset, const char* joinKey, float miterLimit) {
    return RunGuarded([&]() -> int32_t {
        // Orientation comes first because ShrinksAway decides by whether each path runs clockwise.
        RaiseError(NormalizeNestedOrientation(0));
        // A zero offset becomes 0.001, so the sign test in ShrinksAway treats it as an outward
        // positive value.
        if (offset == 0.0f) offset = 0.001f;
        {
            HeldArtSet paths;
            RaiseError(GetSelectedPathSet(&paths.set, &paths.count));
            // The block ends the path set's lifetime before the event runs; each path, dropped or
            // kept, moves the loop's progress on by one.
            LoopProgress loop{paths.count};
            for (size_t i = 0; i < paths.count; ++i) {
                AIArtHandle path = paths[i];
                if (ShrinksAway(path, offset)) RaiseError(sAIArt->DisposeArt(path));
                StepLoop(&loop);
            }
        }
        ValueBlock parameters;
        RaiseError(sAIActionManager->SetRealValue(parameters.block, kOffsetKey, offset));
        RaiseError(
            sAIActionManager->SetRealValue(parameters.block, kOffsetMiterLimitKey, miterLimit));
        RaiseError(sAIActionManager->SetEnumeratedValue(parameters.block, kOffsetJoinKey, "",
                                                        JoinValue(joinKey)));
        // The event is played with kDialogOff, so the host shows no dialog and takes offset, miter
        // limit and join from this block.
        RaiseError(AsUserCancel(
            sAIActionManager->PlayActionEvent(kOffsetPathEvent, kDialogOff, parameters.block)));
        return 0;
    });
}

int32_t RunPathfinderOperation(int32_t operation) {
    // The art list is left empty; the precision, ratio and trap values are fixed settings passed
    // to every operation alike.
    AIPathfinderData data{};
    data.precision = 10.0;
    data.removeRedundantPoints = 1;
    data.extractUnpaintedArtwork = 1;
    data.mixSoftRatio = 0.5;
    data.trapOn = 1;
    data.trapValues[0] = 0.0;
    data.trapValues[1] = 1.0;
    data.trapValues[2] = 0.4;
    data.trapValues[3] = 1.0;
    data.trapValues[4] = 0.05;
    data.artList = nullptr;
    data.artCount = 0;
    return DispatchPathfinder(operation, &data);
}

int32_t UniteSelection() {
    return RunOnSelection(0, 2);
}

int32_t MergeSelection() {
    return RunOnSelection(8, 0);
}

int32_t MinusFrontSelection() {
    return RunOnSelection(3, 0);
}
