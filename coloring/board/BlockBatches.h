#pragma once
// The board's blocks drawn in batches. Blocks are kept in chunks of consecutive blocks (in build
// order, which is colour group order) of at most kChunkVertices vertices; within a chunk, the
// blocks that show one material form one mesh, so a board of thousands of blocks draws in a few
// calls. A block whose look is its own (the scatter animation's material) is drawn by its own
// renderer meanwhile. A change of look rebuilds only the meshes of that block's chunk whose blocks
// changed, before the frame is drawn.
//
// Overlapping blocks must show in document order, which batching by material does not keep: each
// block sits at a depth of its own (later blocks nearer) and the block materials test depth.

#include "engine/core/Component.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Mesh;
class Object;
}  // namespace engine

namespace Vantrel::Control {

class BlockBatches : public engine::Component {
public:
    static constexpr int kChunkVertices = 32768;
    // The depth of block i is -(i + 1) * kDepthStep in the picture group: later blocks nearer.
    static constexpr float kDepthStep = 4e-5f;
    [[nodiscard]] static float DepthOf(int blockID) { return -static_cast<float>(blockID + 1) * kDepthStep; }

    // A block's mesh (in picture coordinates at depth 0) in build order; returns its slot.
    int Add(std::shared_ptr<engine::Mesh> mesh, float depth);
    // The block's look: its chunk's batch of that material, or with own a solo renderer.
    void Show(int slot, const std::shared_ptr<engine::Material>& material, bool own);
    // Builds what changed now (the frame does it before drawing, unless held).
    void Rebuild();
    // While the board is being built nothing of it shows, so its batches wait for the last block.
    void Hold(bool held) { m_held = held; }

    // Meshes drawn by the batches now, and the blocks in them (for tests and benches).
    [[nodiscard]] int LiveBatchCount() const;
    [[nodiscard]] int SoloCount() const;
    [[nodiscard]] int BatchedBlockCount() const;
    [[nodiscard]] std::size_t ChunkCount() const { return m_chunks.size(); }
    // CPU bytes of the batch meshes.
    [[nodiscard]] std::size_t BatchBytes() const;
    // Batch meshes built so far.
    [[nodiscard]] std::size_t BuildCount() const { return m_builds; }

protected:
    void LateUpdate() override {
        if (!m_held) Rebuild();
    }
    void OnDestroy() override;

private:
    struct Slot {
        std::shared_ptr<engine::Mesh> mesh;
        float depth = 0;
        engine::Material* material = nullptr;  // the batch it belongs to; null when drawn on its own
        int chunk = 0;
        int solo = -1;  // the solo renderer drawing it, if any
    };
    struct Solo {
        engine::Object* object = nullptr;
        int slot = -1;  // -1: free
    };
    struct Part {
        std::shared_ptr<engine::Material> material;
        engine::Object* object = nullptr;
        std::shared_ptr<engine::Mesh> mesh;
        std::vector<int> members;  // slots, as last built
        bool dirty = false;
    };
    struct Chunk {
        int firstSlot = 0;
        int endSlot = 0;
        int vertices = 0;
        std::vector<Part> parts;
    };
    Part& PartOf(Chunk& chunk, const std::shared_ptr<engine::Material>& material);
    void MarkDirty(Chunk& chunk, const engine::Material* material);
    void Build(Chunk& chunk, Part& part);
    void ShowSolo(Slot& entry, int slot, const std::shared_ptr<engine::Material>& material);
    void EndSolo(Slot& entry);

    std::vector<Slot> m_slots;
    std::vector<Chunk> m_chunks;
    std::vector<Solo> m_solos;
    bool m_dirty = false;
    bool m_held = false;
    std::size_t m_builds = 0;
};

}  // namespace Vantrel::Control
