// Generations, new documents and undo snapshots.
#include "DocumentInternal.h"

#include <atomic>

namespace qmdoc {

namespace {

// Each document starts its generations in a range of its own, so a handle of one document is
// refused by the next 255 made after it instead of naming one of their objects by chance.
constexpr uint32_t kGenerationsPerDocument = 1u << 24;

uint32_t FirstGeneration() {
    static std::atomic<uint32_t> documents{0};
    return 1 + documents.fetch_add(1) % 256 * kGenerationsPerDocument;
}

} // namespace

uint32_t detail::NewGeneration(Document& doc) {
    uint32_t generation = doc.next_generation++;
    if (doc.next_generation == 0) doc.next_generation = 1; // 0 marks a free slot
    return generation;
}

std::unique_ptr<Document> NewDocument() {
    auto doc = std::make_unique<Document>();
    doc->next_generation = FirstGeneration();
    LayerRef layer;
    InsertLayer(*doc, {}, PaintOrder::AboveAll, &layer);
    doc->state.current_layer = layer;
    return doc;
}

Snapshot TakeSnapshot(const Document& doc) {
    return doc.state;
}

// next_generation stays: objects made since the snapshot keep generations nothing reissues.
void Restore(Document& doc, const Snapshot& snapshot) {
    doc.state = snapshot;
}

} // namespace qmdoc
