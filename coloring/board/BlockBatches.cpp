/*
 * Draws many block meshes with few renderers by joining the blocks of a chunk that share a
 * material into one mesh. Add gives each block a slot in the newest chunk, Show chooses the slot's
 * material or a renderer of its own, and Rebuild joins the slots of the parts that changed. Show
 * only marks those parts, so batched changes appear after the next Rebuild, while solo blocks
 * change at once. Slots, chunks and solos refer to each other by index, so their lists grow but
 * lose no entry before OnDestroy.
 */
#include "coloring/board/BlockBatches.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"

#include <algorithm>

namespace Vantrel::Control {

namespace {

// The concatenation of a part's meshes, reused from part to part.
struct Scratch {
    std::vector<engine::Vector3> positions;
    std::vector<engine::Color32> colours;
    std::vector<engine::Vector2> uv0;
    std::vector<engine::Vector2> uv2;
    std::vector<std::uint32_t> indices;
    std::vector<int> members;
};
// One instance serves every BlockBatches and keeps its capacity between builds, so two builds must
// not overlap.
Scratch& TheScratch() {
    static Scratch scratch;
    return scratch;
}

}  // namespace

// Returns the slot number that Show takes. The block stays undrawn until then, as its slot starts
// without a material.
int BlockBatches::Add(std::shared_ptr<engine::Mesh> mesh, float depth) {
    const int vertices = mesh ? mesh->VertexCount() : 0;
    // Chunks are filled in order and never revisited, so a mesh larger than the limit still gets
    // in, as the first of a new chunk.
    if (m_chunks.empty() || m_chunks.back().vertices + vertices > kChunkVertices) {
        Chunk chunk;
        // A chunk owns the slots from firstSlot up to, but not including, endSlot; this holds
        // because slots are only appended.
        chunk.firstSlot = chunk.endSlot = static_cast<int>(m_slots.size());
        m_chunks.push_back(std::move(chunk));
    }
    Chunk& chunk = m_chunks.back();
    chunk.vertices += vertices;
    ++chunk.endSlot;
    m_slots.push_back({std::move(mesh), depth, nullptr, static_cast<int>(m_chunks.size() - 1), -1});
    return static_cast<int>(m_slots.size() - 1);
}

// Finds the chunk's part for this material or makes one with an empty mesh. The part's shared
// pointer keeps the material alive for the slots, which hold it as a bare pointer.
BlockBatches::Part& BlockBatches::PartOf(Chunk& chunk, const std::shared_ptr<engine::Material>& material) {
    for (Part& part : chunk.parts)
        if (part.material == material) return part;
    Part& part = chunk.parts.emplace_back();
    part.material = material;
    engine::Object& object = GetObject()->GetWorld().CreateObject("Batch", GetObject());
    object.SetLayer(GetObject()->Layer());
    part.mesh = engine::Mesh::Create();
    part.mesh->SetName("BlockBatch");
    object.AddComponent<engine::MeshFilter>().SetMesh(part.mesh);
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterial(material);
    // Stays off until Build gives the part its first members.
    renderer.SetEnabled(false);
    part.object = &object;
    return part;
}

void BlockBatches::MarkDirty(Chunk& chunk, const engine::Material* material) {
    if (!material) return;
    for (Part& part : chunk.parts)
        if (part.material.get() == material) part.dirty = true;
    m_dirty = true;
}

// A null material hides the block in both forms, and a slot out of range is ignored.
void BlockBatches::Show(int slot, const std::shared_ptr<engine::Material>& material, bool own) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= m_slots.size()) return;
    Slot& entry = m_slots[static_cast<std::size_t>(slot)];
    Chunk& chunk = m_chunks[static_cast<std::size_t>(entry.chunk)];
    // Null here means "in no batch": the block is either hidden or drawn solo.
    engine::Material* batch = own || !material ? nullptr : material.get();
    if (batch != entry.material) {
        // Both the part left and the part joined need a build: moving a block from material A to B
        // marks A's part here and B's below, and the chunk's other parts keep their meshes.
        MarkDirty(chunk, entry.material);
        entry.material = batch;
        if (batch) {
            PartOf(chunk, material).dirty = true;
            m_dirty = true;
        }
    }
    if (own && material)
        ShowSolo(entry, slot, material);
    else
        EndSolo(entry);
}

// The first call takes a free solo object or makes one; further calls for the same slot only swap
// the material. Freed objects are reused, so there are as many as were ever solo at one time.
void BlockBatches::ShowSolo(Slot& entry, int slot, const std::shared_ptr<engine::Material>& material) {
    if (entry.solo < 0) {
        const auto free =
            std::find_if(m_solos.begin(), m_solos.end(), [](const Solo& s) { return s.slot < 0; });
        if (free != m_solos.end()) {
            entry.solo = static_cast<int>(free - m_solos.begin());
        } else {
            engine::Object& object = GetObject()->GetWorld().CreateObject("Solo", GetObject());
            object.SetLayer(GetObject()->Layer());
            object.AddComponent<engine::MeshFilter>();
            object.AddComponent<engine::MeshRenderer>();
            m_solos.push_back({&object, -1});
            entry.solo = static_cast<int>(m_solos.size() - 1);
        }
        Solo& solo = m_solos[static_cast<std::size_t>(entry.solo)];
        solo.slot = slot;
        // A solo block gets its depth from the transform, since its mesh is shared as it is; Build
        // writes the depth into the vertices instead.
        solo.object->GetTransform().SetLocalPosition({0, 0, entry.depth});
        solo.object->GetComponent<engine::MeshFilter>()->SetMesh(entry.mesh);
        solo.object->GetComponent<engine::MeshRenderer>()->SetEnabled(true);
    }
    auto* renderer =
        m_solos[static_cast<std::size_t>(entry.solo)].object->GetComponent<engine::MeshRenderer>();
    if (renderer->GetSharedMaterial() != material) renderer->SetSharedMaterial(material);
}

// Returns the object to the pool: slot -1 marks it free for the next ShowSolo, and dropping the
// mesh releases the hold on the block's geometry.
void BlockBatches::EndSolo(Slot& entry) {
    if (entry.solo < 0) return;
    Solo& solo = m_solos[static_cast<std::size_t>(entry.solo)];
    solo.slot = -1;
    solo.object->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
    solo.object->GetComponent<engine::MeshFilter>()->SetMesh(nullptr);
    entry.solo = -1;
}

void BlockBatches::Build(Chunk& chunk, Part& part) {
    part.dirty = false;
    Scratch& scratch = TheScratch();
    scratch.members.clear();
    for (int slot = chunk.firstSlot; slot < chunk.endSlot; ++slot)
        if (m_slots[static_cast<std::size_t>(slot)].material == part.material.get())
            scratch.members.push_back(slot);
    // A block switched from A to B and back before Rebuild leaves A's list as it was, so the mesh
    // is kept. Only slot numbers are compared, so a block's mesh must not change once it is
    // batched.
    if (scratch.members == part.members) return;
    part.members = scratch.members;
    ++m_builds;

    scratch.positions.clear();
    scratch.colours.clear();
    scratch.uv0.clear();
    scratch.uv2.clear();
    scratch.indices.clear();
    for (const int slot : part.members) {
        const Slot& entry = m_slots[static_cast<std::size_t>(slot)];
        const engine::Mesh& mesh = *entry.mesh;
        // Indices count from the start of the joined mesh: after a first block of 4 vertices,
        // index 2 of the second becomes 6.
        const auto base = static_cast<std::uint32_t>(scratch.positions.size());
        const std::size_t count = mesh.Vertices().size();
        for (const engine::Vector3& p : mesh.Vertices())
            scratch.positions.emplace_back(p.x, p.y, entry.depth);
        const auto& colours = mesh.Colors32();
        // Each attribute needs one entry per vertex, or later blocks would read their neighbours'
        // values; a mesh without a full set gets white, and zero for its uvs.
        if (colours.size() == count)
            scratch.colours.insert(scratch.colours.end(), colours.begin(), colours.end());
        else
            scratch.colours.insert(scratch.colours.end(), count, engine::Color32::White());
        for (auto [channel, target] : {std::pair{0, &scratch.uv0}, std::pair{2, &scratch.uv2}}) {
            const auto& uvs = mesh.UVs(channel);
            if (uvs.size() == count)
                target->insert(target->end(), uvs.begin(), uvs.end());
            else
                target->insert(target->end(), count, engine::Vector2{});
        }
        for (const std::uint32_t index : mesh.Triangles()) scratch.indices.push_back(base + index);
    }
    engine::Mesh& mesh = *part.mesh;
    mesh.Clear();
    mesh.SetVertices(scratch.positions);
    mesh.SetColors32(scratch.colours);
    mesh.SetUVs(0, scratch.uv0);
    mesh.SetUVs(2, scratch.uv2);
    mesh.SetTriangles(scratch.indices);
    // A part that lost its last block keeps its object and emptied mesh, switched off, for when
    // the material returns.
    if (auto* renderer = part.object->GetComponent<engine::MeshRenderer>())
        renderer->SetEnabled(!part.members.empty());
}

// Call after a round of Show calls: however many blocks changed, each marked part is built at most
// once.
void BlockBatches::Rebuild() {
    if (!m_dirty) return;
    m_dirty = false;
    for (Chunk& chunk : m_chunks)
        for (Part& part : chunk.parts)
            if (part.dirty) Build(chunk, part);
}

// Reads the member lists of the last build, so Show calls since the last Rebuild are not counted
// yet.
int BlockBatches::LiveBatchCount() const {
    int live = 0;
    for (const Chunk& chunk : m_chunks)
        for (const Part& part : chunk.parts) live += part.members.empty() ? 0 : 1;
    return live;
}

int BlockBatches::SoloCount() const {
    return static_cast<int>(
        std::count_if(m_solos.begin(), m_solos.end(), [](const Solo& s) { return s.slot >= 0; }));
}

int BlockBatches::BatchedBlockCount() const {
    int blocks = 0;
    for (const Chunk& chunk : m_chunks)
        for (const Part& part : chunk.parts) blocks += static_cast<int>(part.members.size());
    return blocks;
}

// Adds up the joined meshes' arrays only; solo blocks draw their own meshes and are left out.
std::size_t BlockBatches::BatchBytes() const {
    std::size_t bytes = 0;
    for (const Chunk& chunk : m_chunks)
        for (const Part& part : chunk.parts) {
            const engine::Mesh& mesh = *part.mesh;
            bytes += mesh.Vertices().size() * sizeof(engine::Vector3) +
                     mesh.Colors32().size() * sizeof(engine::Color32) +
                     (mesh.UVs(0).size() + mesh.UVs(2).size()) * sizeof(engine::Vector2) +
                     mesh.Triangles().size() * sizeof(std::uint32_t);
        }
    return bytes;
}

// The joined meshes were created here and are destroyed here; the blocks' own meshes are only let
// go.
void BlockBatches::OnDestroy() {
    for (Chunk& chunk : m_chunks)
        for (Part& part : chunk.parts)
            if (part.mesh) part.mesh->Destroy();
    m_chunks.clear();
    m_slots.clear();
    m_solos.clear();
}

}  // namespace Vantrel::Control
