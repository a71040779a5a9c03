/*
 * Makes the built-in cube, sphere, quad and plane, and keeps the geometry of a mesh consistent.
 * Each maker fills the arrays of a Builder, whose Make moves them through SetGeometry into a new
 * mesh and then measures its bounds. SetGeometry checks everything before it stores anything, and
 * both it and Clear raise the version, by which a backend can tell that its uploaded copy is old.
 */
#include "engine/render/Mesh.h"

#include <cmath>

namespace Engine {

namespace {

// The arrays v, n and uv run in step, one entry per vertex, and t holds three indices into them
// per triangle.
struct Builder
{
    std::vector<glm::vec3> v, n;
    std::vector<glm::vec2> uv;
    std::vector<std::uint32_t> t;

    // A quad from four corners in counter-clockwise order seen from the front.
    void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal)
    {
        // Taken before the corners are added, so it is the index of corner a: the second quad of a
        // builder gets triangles 4 5 6 and 6 7 4.
        auto s = static_cast<std::uint32_t>(v.size());
        v.insert(v.end(), {a, b, c, d});
        n.insert(n.end(), {normal, normal, normal, normal});
        uv.insert(uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        t.insert(t.end(), {s, s + 1, s + 2, s + 2, s + 3, s});
    }

    // Moves the arrays out, so a builder serves for one mesh. The result of SetGeometry is not
    // looked at: arrays out of step would give an empty mesh.
    std::shared_ptr<Mesh> Make(const std::string& name)
    {
        auto m = std::make_shared<Mesh>();
        m->SetName(name);
        m->SetGeometry(std::move(v), std::move(n), std::move(uv), {}, std::move(t));
        m->RecalculateBounds();
        return m;
    }
};

// Uses 24 vertices rather than 8, because the three faces that meet at a corner each need their
// own normal and texture coordinates there.
std::shared_ptr<Mesh> MakeCube()
{
    Builder b;
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 nrm(0.0f);
            nrm[axis] = static_cast<float>(sign);
            // Two axes across the face, chosen so that u x v points along the normal.
            glm::vec3 u(0.0f), w(0.0f);
            u[(axis + 1) % 3] = 1;
            w[(axis + 2) % 3] = 1;
            // For +x the axes are y and z, and y x z points along +x. For -x the swap gives z x y,
            // which points along -x; without it that face would be wound to be seen from inside.
            if (sign < 0)
                std::swap(u, w);
            glm::vec3 c = nrm * h;
            b.Quad(c - u * h - w * h, c + u * h - w * h, c + u * h + w * h, c - u * h + w * h, nrm);
        }
    return b.Make("Cube");
}

std::shared_ptr<Mesh> MakeSphere(int rings, int segments)
{
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        float phi = static_cast<float>(M_PI) * static_cast<float>(r) / rings;
        // Runs to segments inclusive: the last column lies on the first but has u = 1 instead of
        // 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float theta = 2.0f * static_cast<float>(M_PI) * static_cast<float>(s) / segments;
            // Of length 1, so it serves as the normal as it is, and halved as the position on a
            // sphere of radius 0.5.
            glm::vec3 p(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            b.v.push_back(p * 0.5f);
            b.n.push_back(p);
            b.uv.emplace_back(static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // A ring holds segments + 1 vertices: with 24 segments, ring 1 and segment 2 give i =
            // 27, and j = 52 right below it.
            auto i = static_cast<std::uint32_t>(r * (segments + 1) + s);
            auto j = i + static_cast<std::uint32_t>(segments + 1);
            // The triangles that meet at a pole have no area: the first ring's first, the last ring's second.
            if (r > 0)
                b.t.insert(b.t.end(), {i, i + 1, j});
            if (r + 1 < rings)
                b.t.insert(b.t.end(), {j, i + 1, j + 1});
        }
    return b.Make("Sphere");
}

std::shared_ptr<Mesh> MakeQuad()
{
    Builder b;
    // These corners run counter-clockwise as seen from +z, and the normal passed does not turn the
    // winding, so the indices made here are replaced below.
    b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    // Facing -z: wind the triangles so that the front is seen from -z.
    b.t = {0, 2, 1, 2, 0, 3};
    return b.Make("Quad");
}

std::shared_ptr<Mesh> MakePlane()
{
    Builder b;
    const int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            b.v.emplace_back(static_cast<float>(x) - 5.0f, 0.0f, static_cast<float>(z) - 5.0f);
            b.n.emplace_back(0, 1, 0);
            b.uv.emplace_back(static_cast<float>(x) / cells, static_cast<float>(z) / cells);
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            auto i = static_cast<std::uint32_t>(z * (cells + 1) + x);
            auto j = i + static_cast<std::uint32_t>(cells + 1);
            // The order i, j, i + 1 goes first along z and then along x, and z x x points along
            // +y: the front is on top.
            b.t.insert(b.t.end(), {i, j, i + 1, i + 1, j, j + 1});
        }
    return b.Make("Plane");
}

} // namespace

Mesh::Mesh(const std::string& name, const Bounds& bounds, int vertexCount, int triangleCount)
    : bounds_(bounds), vertexCount_(vertexCount), triangleCount_(triangleCount)
{
    SetName(name);
}

bool Mesh::SetGeometry(std::vector<glm::vec3> vertices, std::vector<glm::vec3> normals, std::vector<glm::vec2> uv,
                       std::vector<Color32> colors, std::vector<std::uint32_t> triangles)
{
    const std::size_t n = vertices.size();
    // All checks come before the first move, so a refusal leaves the old geometry whole. The
    // bounds are not touched here; the caller sets or recalculates them.
    if ((!normals.empty() && normals.size() != n) || (!uv.empty() && uv.size() != n) ||
        (!colors.empty() && colors.size() != n) || triangles.size() % 3 != 0)
        return false;
    for (std::uint32_t i : triangles)
        if (i >= n)
            return false;
    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    uv_ = std::move(uv);
    colors_ = std::move(colors);
    triangles_ = std::move(triangles);
    ++version_;
    return true;
}

void Mesh::Clear()
{
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    // The counts must go too: without vertices the getters fall back to them and would report the
    // old numbers. The bounds stay as they were.
    vertexCount_ = 0;
    triangleCount_ = 0;
    ++version_;
}

void Mesh::RecalculateBounds()
{
    // This also meets a mesh made only from its counts: calling it there replaces the bounds it
    // was given.
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from a real vertex, not from zero, which would pull the origin in: x from 2 to 5
    // would become 0 to 5.
    glm::vec3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& p : vertices_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_.SetMinMax(lo, hi);
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type)
{
    // The first call makes all four shapes, whichever is asked for. The pointers are never
    // deleted, so the meshes outlive the destruction of statics at exit. Callers share them: a
    // change to one is seen everywhere it is used.
    static auto* cube = new std::shared_ptr<Mesh>(MakeCube());
    static auto* sphere = new std::shared_ptr<Mesh>([] {
        auto fine = MakeSphere(16, 24);
        // Where its bounds' radius is drawn under 64 pixels, half the triangles, under 24 a quarter: an
        // outline at most about half a pixel off the round one where each takes over.
        fine->SetMiddleDetail(MakeSphere(10, 20), 64.0f);
        fine->SetLowDetail(MakeSphere(8, 12), 24.0f);
        return fine;
    }());
    static auto* quad = new std::shared_ptr<Mesh>(MakeQuad());
    static auto* plane = new std::shared_ptr<Mesh>(MakePlane());
    switch (type) {
    case PrimitiveType::Cube:
        return *cube;
    case PrimitiveType::Sphere:
        return *sphere;
    case PrimitiveType::Quad:
        return *quad;
    case PrimitiveType::Plane:
        return *plane;
    }
    // Reached only by a value outside the enum, which gets the cube.
    return *cube;
}

} // namespace Engine
