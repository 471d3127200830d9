// Host memory: the SP Basic Suite (with suite acquisition), the SP Blocks Suite and the AI Block
// Suite. Every block is zero-filled and known to the host by address and size, so a foreign or
// freed pointer is refused instead of corrupting the heap.
#include "ServedCall.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

SPErr NewBlock(size_t size, void** block) {
    if (!block) return kSPBadParameterError;
    void* memory = std::calloc(size ? size : 1, 1);
    if (!memory) return kSPOutOfMemoryError;
    g_host->blocks[memory] = size;
    *block = memory;
    return kSPNoError;
}

SPErr DeleteBlock(void* block) {
    auto found = g_host->blocks.find(block);
    if (found == g_host->blocks.end()) return kSPBadParameterError;
    g_host->blocks.erase(found);
    std::free(block);
    return kSPNoError;
}

SPErr ResizeBlock(void* block, size_t size, void** moved) {
    if (!moved) return kSPBadParameterError;
    auto found = g_host->blocks.find(block);
    if (found == g_host->blocks.end()) return kSPBadParameterError;
    void* memory = std::calloc(size ? size : 1, 1);
    if (!memory) return kSPOutOfMemoryError; // the old block stays valid
    std::memcpy(memory, block, std::min(size, found->second));
    g_host->blocks.erase(found);
    std::free(block);
    g_host->blocks[memory] = size;
    *moved = memory;
    return kSPNoError;
}

// SP Basic
SPBoolean BasicIsEqual(const char* a, const char* b) {
    return a && b && std::strcmp(a, b) == 0;
}
SPErr BasicAllocateBlock(size_t size, void** block) {
    return NewBlock(size, block);
}
SPErr BasicFreeBlock(void* block) {
    return DeleteBlock(block);
}
SPErr BasicReallocateBlock(void* block, size_t size, void** moved) {
    return ResizeBlock(block, size, moved);
}
SPErr BasicUndefined() {
    return kSPUnimplementedError;
}

// SP Blocks
SPErr BlocksAllocateBlock(size_t size, const char*, void** block) {
    return NewBlock(size, block);
}
SPErr BlocksFreeBlock(void* block) {
    return block ? DeleteBlock(block) : kSPNoError;
}
SPErr BlocksReallocateBlock(void* block, size_t size, const char*, void** moved) {
    return ResizeBlock(block, size, moved);
}

// AI Block
AIErr AIAllocateBlock(size_t size, void** block) {
    return NewBlock(size, block);
}
AIErr AIDisposeBlock(void* block) {
    return DeleteBlock(block);
}
AIErr AIReallocateBlock(void* block, size_t size, void** moved) {
    return ResizeBlock(block, size, moved);
}
AIErr AISizeOfMemoryBlock(void* block, size_t* size) {
    if (!size) return kSPBadParameterError;
    auto found = g_host->blocks.find(block);
    if (found == g_host->blocks.end()) return kSPBadParameterError;
    *size = found->second;
    return kSPNoError;
}

SPBasicSuite basic_suite;
SPBlocksSuite blocks_suite;
AIBlockSuite block_suite;

} // namespace

const SPBasicSuite* g_basic_suite = &basic_suite;

void RegisterBasicSuites(Host& host) {
    // Acquisition is logged but never counted: a host does not refuse a suite it serves.
    basic_suite.AcquireSuite = BasicAcquireSuite;
    basic_suite.ReleaseSuite = BasicReleaseSuite;
    basic_suite.IsEqual = BasicIsEqual; // a string comparison: neither logged nor counted
    QM_SERVE(kSPBasicSuite, basic_suite, AllocateBlock, BasicAllocateBlock);
    QM_SERVE(kSPBasicSuite, basic_suite, FreeBlock, BasicFreeBlock);
    QM_SERVE(kSPBasicSuite, basic_suite, ReallocateBlock, BasicReallocateBlock);
    QM_SERVE(kSPBasicSuite, basic_suite, Undefined, BasicUndefined);
    ServeSuite(host, kSPBasicSuite, {4, 4, 4, 4}, {Layout(basic_suite)});

    QM_SERVE(kSPBlocksSuite, blocks_suite, AllocateBlock, BlocksAllocateBlock);
    QM_SERVE(kSPBlocksSuite, blocks_suite, FreeBlock, BlocksFreeBlock);
    QM_SERVE(kSPBlocksSuite, blocks_suite, ReallocateBlock, BlocksReallocateBlock);
    ServeSuite(host, kSPBlocksSuite, {2, 2, 2, 2}, {Layout(blocks_suite)});

    QM_SERVE(kAIBlockSuite, block_suite, AllocateBlock, AIAllocateBlock);
    QM_SERVE(kAIBlockSuite, block_suite, DisposeBlock, AIDisposeBlock);
    QM_SERVE(kAIBlockSuite, block_suite, ReallocateBlock, AIReallocateBlock);
    QM_SERVE(kAIBlockSuite, block_suite, SizeOfMemoryBlock, AISizeOfMemoryBlock);
    ServeSuite(host, kAIBlockSuite, {4, 4, 4, 4}, {Layout(block_suite)});
}

size_t host_live_blocks(Host* host) {
    return host->blocks.size();
}

size_t host_live_strings(Host* host) {
    return host->strings.size();
}
