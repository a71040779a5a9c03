/*
 * Keeps a voxel grid in two parallel arrays, colours and filled flags, and turns it into a mesh on
 * demand. Edits that alter the grid go through MarkChanged, which sets dirty_ and queues the model
 * in one list shared by all models. Build clears the flag and is reached from three places:
 * mesh(), LateUpdate and BuildChanged, whichever comes first. The Mesh object is made once and
 * refilled in place, so whoever holds it sees each rebuild without being told.
 */
#include "engine/render/VoxelModel.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace Engine {

namespace {

// The list is allocated on first use and never freed, so it stays usable while other statics are
// destroyed. The same first use adds the handler that empties it on a world reset.
std::vector<Ref<VoxelModel>>& Changed()
{
    static auto* list = [] {
        auto* l = new std::vector<Ref<VoxelModel>>();
        Application::worldReset().Add([l] { l->clear(); });
        return l;
    }();
    return *list;
}

} // namespace

void VoxelModel::MarkChanged()
{
    // The flag keeps a model from being queued again for each edit: a thousand SetVoxel calls
    // before a build add one entry.
    if (!dirty_)
        Changed().emplace_back(this);
    dirty_ = true;
}

void VoxelModel::BuildChanged()
{
    // The list is taken out before building, so a model marked during the loop lands in the
    // emptied shared list and does not disturb the iteration.
    auto list = std::move(Changed());
    Changed().clear();
    for (auto& m : list)
        if (m && m->dirty_)
            m->Build();
}

VoxelModel::VoxelModel() : mesh_(std::make_shared<Mesh>())
{
    mesh_->SetName("Voxel model");
}

VoxelModel::~VoxelModel() = default;

void VoxelModel::SetSize(int width, int height, int depth)
{
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    depth_ = std::max(0, depth);
    std::size_t n =
        static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * static_cast<std::size_t>(depth_);
    colors_.assign(n, Color32{});
    filled_.assign(n, 0);
    count_ = 0;
    MarkChanged();
}

void VoxelModel::SetVoxelSize(float size)
{
    // Zero, negative and NaN sizes fail the first test and leave the old size in place.
    if (size > 0 && size != voxelSize_) {
        voxelSize_ = size;
        MarkChanged();
    }
}

bool VoxelModel::Inside(int x, int y, int z) const
{
    return x >= 0 && y >= 0 && z >= 0 && x < width_ && y < height_ && z < depth_;
}

// x runs fastest, then y, then z: in a 4x3x2 grid, (1, 2, 1) gives (1 * 3 + 2) * 4 + 1 = 21.
// Nothing is checked here, so callers must make sure the cell is inside first.
std::size_t VoxelModel::Index(int x, int y, int z) const
{
    return (static_cast<std::size_t>(z) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(y)) *
               static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
}

void VoxelModel::SetVoxel(int x, int y, int z, const Color32& color)
{
    if (!Inside(x, y, z))
        return;
    std::size_t i = Index(x, y, z);
    // Writing the same colour again costs no rebuild. The flag has to be tested too, since a
    // cleared cell keeps its old colour.
    if (filled_[i] && colors_[i] == color)
        return;
    count_ += filled_[i] ? 0 : 1;
    filled_[i] = 1;
    colors_[i] = color;
    MarkChanged();
}

void VoxelModel::ClearVoxel(int x, int y, int z)
{
    if (!Inside(x, y, z) || !filled_[Index(x, y, z)])
        return;
    filled_[Index(x, y, z)] = 0;
    --count_;
    MarkChanged();
}

void VoxelModel::ClearAll()
{
    if (count_ == 0)
        return;
    std::fill(filled_.begin(), filled_.end(), 0);
    count_ = 0;
    MarkChanged();
}

bool VoxelModel::HasVoxel(int x, int y, int z) const
{
    return Inside(x, y, z) && filled_[Index(x, y, z)];
}

Color32 VoxelModel::GetVoxel(int x, int y, int z) const
{
    return HasVoxel(x, y, z) ? colors_[Index(x, y, z)] : Color32{0, 0, 0, 0};
}

const std::shared_ptr<Mesh>& VoxelModel::mesh()
{
    if (dirty_)
        Build();
    return mesh_;
}

void VoxelModel::Build()
{
    dirty_ = false;
    ++builds_;
    std::vector<glm::vec3> v, n;
    std::vector<Color32> c;
    std::vector<std::uint32_t> t;
    const float h = voxelSize_ * 0.5f;
    for (int z = 0; z < depth_; ++z)
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                if (!filled_[Index(x, y, z)])
                    continue;
                const Color32 col = colors_[Index(x, y, z)];
                const glm::vec3 centre = glm::vec3(x, y, z) * voxelSize_;
                for (int axis = 0; axis < 3; ++axis)
                    for (int sign = -1; sign <= 1; sign += 2) {
                        glm::ivec3 next(x, y, z);
                        next[axis] += sign;
                        // Cells outside the grid read as empty, so border faces are made. A lone
                        // voxel gets 6 faces (24 vertices, 36 indices), two touching ones 10.
                        if (HasVoxel(next.x, next.y, next.z))
                            continue;
                        // Wound clockwise seen from outside, as the built-in cube.
                        glm::vec3 nrm(0.0f), u(0.0f), w(0.0f);
                        nrm[axis] = static_cast<float>(sign);
                        u[(axis + 1) % 3] = 1;
                        w[(axis + 2) % 3] = 1;
                        // Swapping the two edge directions keeps u x w pointing along the normal
                        // on negative sides too; without it those faces would be wound the other
                        // way.
                        if (sign < 0)
                            std::swap(u, w);
                        glm::vec3 f = centre + nrm * h;
                        // Index of the face's first corner, so it must be read before the corners
                        // are appended. Faces share no vertices because each needs its own normal
                        // and colour.
                        auto s = static_cast<std::uint32_t>(v.size());
                        v.insert(v.end(), {f - u * h - w * h, f + u * h - w * h, f + u * h + w * h, f - u * h + w * h});
                        n.insert(n.end(), {nrm, nrm, nrm, nrm});
                        c.insert(c.end(), {col, col, col, col});
                        t.insert(t.end(), {s, s + 1, s + 2, s + 2, s + 3, s});
                    }
            }
    mesh_->SetGeometry(std::move(v), std::move(n), {}, std::move(c), std::move(t));
    mesh_->RecalculateBounds();
}

void VoxelModel::Awake()
{
    auto* filter = gameObject().GetComponent<MeshFilter>();
    if (!filter)
        filter = gameObject().AddComponent<MeshFilter>();
    filter->SetSharedMesh(mesh_);
    // A renderer that is already there keeps its material; only one added here gets the default.
    if (!gameObject().GetComponent<MeshRenderer>())
        gameObject().AddComponent<MeshRenderer>()->SetSharedMaterial(Primitives::DefaultMaterial());
}

void VoxelModel::LateUpdate()
{
    if (dirty_)
        Build();
}

} // namespace Engine
