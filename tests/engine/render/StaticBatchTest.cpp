// Merging copies of a mesh, and the hidden faces left out between touching cubes.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/StaticBatch.h"

using namespace Engine;

namespace {

// Scales first, then turns, then moves, so p is the part's centre in world space and is itself
// neither turned nor scaled.
StaticBatchPart At(const glm::vec3& p, float scale = 1.0f, const glm::mat4& turn = glm::mat4(1.0f))
{
    StaticBatchPart part;
    part.model = glm::scale(glm::translate(glm::mat4(1.0f), p) * turn, glm::vec3(scale));
    return part;
}

// Gives the number of triangles left after merging, and checks on the way that each index points
// at a vertex that was written.
int Triangles(const std::vector<StaticBatchPart>& parts, PrimitiveType type = PrimitiveType::Cube)
{
    std::vector<StaticBatchVertex> v;
    std::vector<std::uint32_t> i;
    BuildStaticBatch(*Mesh::Primitive(type), parts, v, i);
    for (std::uint32_t index : i)
        EXPECT_LT(index, v.size());
    return static_cast<int>(i.size() / 3);
}

TEST(StaticBatchTest, OnlyClosedBoxesCountAsBoxes)
{
    EXPECT_TRUE(IsBoxMesh(*Mesh::Primitive(PrimitiveType::Cube)));
    EXPECT_FALSE(IsBoxMesh(*Mesh::Primitive(PrimitiveType::Sphere)));
    EXPECT_FALSE(IsBoxMesh(*Mesh::Primitive(PrimitiveType::Quad)));
    EXPECT_FALSE(IsBoxMesh(*Mesh::Primitive(PrimitiveType::Plane)));

    // A cube without its top is open: nothing of it may be left out.
    const Mesh& cube = *Mesh::Primitive(PrimitiveType::Cube);
    std::vector<std::uint32_t> open;
    for (std::size_t t = 0; t + 2 < cube.triangles().size(); t += 3) {
        bool top = true;
        for (std::size_t k = 0; k < 3; ++k)
            top = top && cube.vertices()[cube.triangles()[t + k]].y > 0.49f;
        if (!top)
            open.insert(open.end(), cube.triangles().begin() + static_cast<long>(t),
                        cube.triangles().begin() + static_cast<long>(t + 3));
    }
    Mesh box;
    ASSERT_TRUE(box.SetGeometry(cube.vertices(), cube.normals(), cube.uv(), cube.colors(), open));
    EXPECT_FALSE(IsBoxMesh(box));
    std::vector<StaticBatchVertex> v;
    std::vector<std::uint32_t> i;
    EXPECT_EQ(BuildStaticBatch(box, {At({0, 0, 0}), At({0, 1, 0})}, v, i), 0);
}

TEST(StaticBatchTest, FacesBetweenTouchingCubesAreLeftOut)
{
    const glm::mat4 quarter = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::mat4 tilt = glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(1, 0, 1));
    // Each cube has 12 triangles, and a touching pair loses one face of two triangles on each
    // cube: 24 - 4 = 20. Faces go only when cubes of equal size and turn lie exactly one size
    // apart. The half-size cube at 0.75 does touch the big one at x = 0.5, but it covers only part
    // of that face, so all 24 stay. The tilted neighbour's offset is turned by the same matrix, so
    // that it lies along the first cube's own axis.
    struct Case
    {
        const char* what;
        std::vector<StaticBatchPart> parts;
        int triangles;
    } cases[] = {
        {"one cube", {At({0, 0, 0})}, 12},
        {"side by side", {At({0, 0, 0}), At({1, 0, 0})}, 20},
        {"one above the other, off the grid", {At({0.3f, 7.25f, -2}), At({0.3f, 8.25f, -2})}, 20},
        {"a gap between", {At({0, 0, 0}), At({2, 0, 0})}, 24},
        {"overlapping", {At({0, 0, 0}), At({0.5f, 0, 0})}, 24},
        {"a small cube against a big one", {At({0, 0, 0}), At({0.75f, 0, 0}, 0.5f)}, 24},
        {"big cubes one size apart", {At({0, 0, 0}, 2), At({0, 0, 2}, 2)}, 20},
        {"both tilted alike", {At({0, 0, 0}, 1, tilt), At(glm::vec3(tilt * glm::vec4(1, 0, 0, 0)), 1, tilt)}, 20},
        {"turned a quarter, still grid neighbours", {At({0, 0, 0}, 1, quarter), At({1, 0, 0}, 1, quarter)}, 20},
        {"two in the same place", {At({0, 0, 0}), At({0, 0, 0})}, 24},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Triangles(c.parts), c.triangles) << c.what;

    // A solid 3 x 3 x 3 block keeps only its outside: 6 sides of 9 squares.
    std::vector<StaticBatchPart> block;
    // The index is x + 3 * y + 9 * z, which the removals below rely on.
    for (int i = 0; i < 27; ++i)
        block.push_back(At({i % 3, (i / 3) % 3, i / 9}));
    EXPECT_EQ(Triangles(block), 6 * 9 * 2);
    // Taking out the centre shows nothing more; taking out a corner shows three inner faces in place
    // of three outer ones.
    std::vector<StaticBatchPart> hollow = block;
    // Index 13 is 1 + 3 + 9, the centre. Its six neighbours each get back the face they had
    // against it: 108 + 12 = 120 triangles.
    hollow.erase(hollow.begin() + 13);
    EXPECT_EQ(Triangles(hollow), 6 * 9 * 2 + 6 * 2);
    // Leaves out index 0, the corner at (0, 0, 0): 54 - 3 + 3 squares, so still 108 triangles.
    std::vector<StaticBatchPart> corner(block.begin() + 1, block.end());
    EXPECT_EQ(Triangles(corner), 6 * 9 * 2);

    // Other meshes are merged whole.
    EXPECT_EQ(Triangles({At({0, 0, 0}), At({1, 0, 0})}, PrimitiveType::Sphere),
              2 * Mesh::Primitive(PrimitiveType::Sphere)->triangleCount());
}

TEST(StaticBatchTest, VerticesAreInWorldSpaceWithTheColourOfTheirPart)
{
    StaticBatchPart part = At({5, 0, 0}, 2);
    part.color = Color(0.5f, 1, 0.25f, 1);
    std::vector<StaticBatchVertex> v;
    std::vector<std::uint32_t> i;
    BuildStaticBatch(*Mesh::Primitive(PrimitiveType::Cube), {part}, v, i);
    // Four vertices for each of the six faces, as corners are not shared between faces with
    // different normals.
    ASSERT_EQ(v.size(), 24u);
    for (const StaticBatchVertex& x : v) {
        // Scaled by 2 about x = 5, the cube's sides are at 4 and 6.
        EXPECT_NEAR(std::abs(x.position.x - 5), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(x.normal), 2.0f, 1e-5f); // the shader normalises
        // Channels are rounded to the nearest byte: 0.5 * 255 = 127.5 gives 128, and 0.25 * 255 =
        // 63.75 gives 64.
        EXPECT_EQ(x.color.r, 128);
        EXPECT_EQ(x.color.g, 255);
        EXPECT_EQ(x.color.b, 64);
        EXPECT_EQ(x.color.a, 255);
    }
}

} // namespace
