#pragma once
// A grid of coloured voxels drawn as one mesh: only the faces between a voxel and an empty cell (or
// the outside) are made, and the mesh is made again only after the grid changed. The cell (x, y, z)
// is a cube of voxelSize centred at (x, y, z) x voxelSize in the object's space. Needs (and adds on
// waking) a MeshFilter and a MeshRenderer on the same object.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace Engine {

class Mesh;

class VoxelModel : public Behaviour
{
public:
    VoxelModel();
    ~VoxelModel() override;

    // Empties the grid and gives it a new size (negative sizes count as 0).
    void SetSize(int width, int height, int depth);
    int width() const { return width_; }
    int height() const { return height_; }
    int depth() const { return depth_; }
    float voxelSize() const { return voxelSize_; }
    void SetVoxelSize(float size);

    // Cells outside the grid are ignored (and read as empty).
    void SetVoxel(int x, int y, int z, const Color32& color);
    void ClearVoxel(int x, int y, int z);
    void ClearAll();
    bool HasVoxel(int x, int y, int z) const;
    Color32 GetVoxel(int x, int y, int z) const;
    int voxelCount() const { return count_; }

    // The mesh, made again first when the grid changed since.
    const std::shared_ptr<Mesh>& mesh();
    int buildCount() const { return builds_; }

    // Makes the meshes of every model changed since (cameras call it before they draw).
    static void BuildChanged();

    void Awake() override;
    void LateUpdate() override;

private:
    bool Inside(int x, int y, int z) const;
    std::size_t Index(int x, int y, int z) const;
    void Build();
    void MarkChanged();
    int width_ = 0, height_ = 0, depth_ = 0;
    float voxelSize_ = 1.0f;
    std::vector<Color32> colors_;
    std::vector<std::uint8_t> filled_;
    int count_ = 0;
    bool dirty_ = false;
    int builds_ = 0;
    std::shared_ptr<Mesh> mesh_;
};

} // namespace Engine
