// The AI Action Manager Suite: value blocks, and the one action event the host plays, its
// Offset Path, by the host's geometry.
#include "ServedCall.h"
#include "geometry/PathGeometry.h"
#include "suites/OperationProgress.h"
#include "suites/SuiteStatus.h"
#include "suites/Suites.h"

#include <cmath>
#include <cstring>

namespace {

using Value = _AIActionValueBlock::Value;

_AIActionValueBlock* FindBlock(AIActionValueBlock block) {
    return FindOwned(g_host->value_blocks, block);
}

AIErr NewValueBlock(AIActionValueBlock* block) {
    if (!block) return kSPBadParameterError;
    g_host->value_blocks.push_back(std::make_unique<_AIActionValueBlock>());
    *block = g_host->value_blocks.back().get();
    return kSPNoError;
}

AIErr DisposeValueBlock(AIActionValueBlock block) {
    auto& blocks = g_host->value_blocks;
    for (auto it = blocks.begin(); it != blocks.end(); ++it)
        if (it->get() == block) {
            blocks.erase(it);
            return kSPNoError;
        }
    return kSPBadParameterError;
}

AIErr SetValue(AIActionValueBlock block, AIActionKey key, Value value) {
    _AIActionValueBlock* found = FindBlock(block);
    if (!found) return kSPBadParameterError;
    found->values[key] = std::move(value);
    return kSPNoError;
}

// The value under key when it is of the type asked for.
AIErr FindValue(AIActionValueBlock block, AIActionKey key, bool real, const Value** value) {
    _AIActionValueBlock* found = FindBlock(block);
    if (!found) return kSPBadParameterError;
    auto it = found->values.find(key);
    if (it == found->values.end()) return kAINotFoundErr;
    if (it->second.real != real) return kSPBadParameterError;
    *value = &it->second;
    return kSPNoError;
}

AIErr SetRealValue(AIActionValueBlock block, AIActionKey key, AIReal value) {
    return SetValue(block, key, {true, value, 0, {}});
}

AIErr GetRealValue(AIActionValueBlock block, AIActionKey key, AIReal* value) {
    const Value* found;
    if (!value) return kSPBadParameterError;
    if (AIErr error = FindValue(block, key, true, &found)) return error;
    *value = found->number;
    return kSPNoError;
}

AIErr SetEnumeratedValue(AIActionValueBlock block, AIActionKey key, const char* name,
                         ASInt32 value) {
    return SetValue(block, key, {false, 0, value, name ? name : ""});
}

AIErr GetEnumeratedValue(AIActionValueBlock block, AIActionKey key, const char** name,
                         ASInt32* value) {
    const Value* found;
    if (!name || !value) return kSPBadParameterError;
    if (AIErr error = FindValue(block, key, false, &found)) return error;
    *name = found->name.c_str();
    *value = found->enumeration;
    return kSPNoError;
}

AIErr OffsetPath(AIActionValueBlock parameters) {
    AIReal offset, miter_limit;
    const char* name;
    ASInt32 join;
    if (GetRealValue(parameters, kOffsetKey, &offset) ||
        GetRealValue(parameters, kOffsetMiterLimitKey, &miter_limit) ||
        GetEnumeratedValue(parameters, kOffsetJoinKey, &name, &join) || join < kOffsetJoinRound ||
        join > kOffsetJoinMiter || !std::isfinite(miter_limit))
        return kSPBadParameterError;
    qmdoc::Document* doc = CurrentDocument();
    if (!doc) return kNoDocumentErr;
    OperationProgress shown(*g_host, "Offset Path");
    return ToError(qmgeo::OffsetSelection(*doc, offset, qmdoc::LineJoin(join), miter_limit,
                                          shown.progress()));
}

AIErr PlayActionEvent(const char* event, ASInt32 dialogStatus, AIActionValueBlock parameters) {
    if (!event) return kSPBadParameterError;
    if (std::strcmp(event, kOffsetPathEvent) != 0) return kAINotFoundErr;
    if (dialogStatus != kDialogOff) return kSPUnimplementedError;
    return OffsetPath(parameters);
}

AIActionManagerSuite suite;

} // namespace

void RegisterActionManagerSuite(Host& host) {
    QM_SERVE(kAIActionManagerSuite, suite, NewValueBlock, NewValueBlock);
    QM_SERVE(kAIActionManagerSuite, suite, DisposeValueBlock, DisposeValueBlock);
    QM_SERVE(kAIActionManagerSuite, suite, SetRealValue, SetRealValue);
    QM_SERVE(kAIActionManagerSuite, suite, GetRealValue, GetRealValue);
    QM_SERVE(kAIActionManagerSuite, suite, SetEnumeratedValue, SetEnumeratedValue);
    QM_SERVE(kAIActionManagerSuite, suite, GetEnumeratedValue, GetEnumeratedValue);
    QM_SERVE(kAIActionManagerSuite, suite, PlayActionEvent, PlayActionEvent);
    ServeSuite(host, kAIActionManagerSuite, {5, 5, 5, 5}, {Layout(suite)});
}
