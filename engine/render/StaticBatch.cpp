/*
 * Copies one mesh many times into a single vertex and index list, with positions already in world
 * space. The mesh is first tested for being a closed box. If it is, the parts are placed on an
 * integer lattice, where touching neighbours are found by hash lookup instead of comparing each
 * pair, and the result is a bit mask of hidden faces per part. The final loop skips triangles on
 * those faces and appends the rest. For other meshes the masks stay zero and nothing is dropped.
 */
#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/render/Mesh.h"

namespace Engine {

namespace {

struct Box
{
    glm::vec3 lo{0.0f}, hi{0.0f};
    float eps = 0;
};

// The list must not be empty, since the first vertex seeds both corners.
Box BoxOf(const std::vector<glm::vec3>& v)
{
    Box b{v.front(), v.front()};
    for (const glm::vec3& p : v) {
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
    }
    glm::vec3 size = b.hi - b.lo;
    // The tolerance follows the longest side, so it works at any scale: a 2x1x1 box gets 0.0002.
    b.eps = 1e-4f * std::max({size.x, size.y, size.z});
    return b;
}

float Area(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    return 0.5f * glm::length(glm::cross(b - a, c - a));
}

// The box face (axis * 2, plus 1 on the high side) all three corners lie on, or -1.
int FaceOf(const Box& box, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    for (int axis = 0; axis < 3; ++axis) {
        auto on = [&](float plane) {
            return std::abs(a[axis] - plane) <= box.eps && std::abs(b[axis] - plane) <= box.eps &&
                   std::abs(c[axis] - plane) <= box.eps;
        };
        if (on(box.lo[axis]))
            return axis * 2;
        if (on(box.hi[axis]))
            return axis * 2 + 1;
    }
    return -1;
}

// Faces of each triangle when the mesh is a closed box; empty otherwise.
std::vector<std::int8_t> BoxFaces(const Mesh& mesh)
{
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    if (v.empty() || t.size() < 3)
        return {};
    const Box box = BoxOf(v);
    const glm::vec3 size = box.hi - box.lo;
    if (size.x <= 0 || size.y <= 0 || size.z <= 0)
        return {};
    std::vector<std::int8_t> faces(t.size() / 3, -1);
    std::array<double, 6> area{};
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const glm::vec3 &a = v[t[i]], &b = v[t[i + 1]], &c = v[t[i + 2]];
        const float ar = Area(a, b, c);
        // Area grows with the square of length, so the limit is the tolerance squared.
        if (ar <= box.eps * box.eps)
            continue; // degenerate: hides nothing, shows nothing
        const int f = FaceOf(box, a, b, c);
        // One triangle that is slanted or lies inside the box rules out the whole mesh.
        if (f < 0)
            return {};
        faces[i / 3] = static_cast<std::int8_t>(f);
        area[static_cast<std::size_t>(f)] += ar;
    }
    for (int f = 0; f < 6; ++f) {
        const int axis = f / 2;
        // A face's full area is the product of the two other sides. For f = 3, the high y face,
        // that is size.z * size.x, and the summed triangles must match it within 0.1 %, so a box
        // with an open side fails.
        const double expected = static_cast<double>(size[(axis + 1) % 3]) * size[(axis + 2) % 3];
        if (std::abs(area[static_cast<std::size_t>(f)] - expected) > 1e-3 * expected)
            return {};
    }
    return faces;
}

// Lattice steps are this many units of the key: positions within 1/1024 of a box size match.
constexpr double kSteps = 1024.0;

// A part's place on the lattice of its group; parts of different groups never compare equal and so
// cannot hide each other.
struct Cell
{
    int group;
    long long x, y, z;
    bool operator==(const Cell&) const = default;
};

// Mixes the same four fields that equality compares, so equal cells get equal hashes.
struct CellHash
{
    std::size_t operator()(const Cell& c) const
    {
        std::size_t h = static_cast<std::size_t>(c.group);
        for (long long v : {c.x, c.y, c.z})
            h = h * 1000003u ^ static_cast<std::size_t>(v);
        return h;
    }
};

// Bit f of hidden[i] is set when part i's face f touches a neighbour's face: the neighbour has the
// same rotation and scale and sits exactly one box size away along that face's axis.
std::vector<std::uint8_t> HiddenFaces(const Mesh& mesh, const std::vector<StaticBatchPart>& parts)
{
    std::vector<std::uint8_t> hidden(parts.size(), 0);
    const Box box = BoxOf(mesh.vertices());
    const glm::dvec3 size(box.hi - box.lo);
    std::map<std::array<long long, 9>, int> groups;
    std::vector<Cell> cells(parts.size());
    std::vector<bool> placed(parts.size(), false);
    std::unordered_map<Cell, std::size_t, CellHash> at;
    at.reserve(parts.size() * 2);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const glm::dmat3 linear(glm::mat3(parts[i].model));
        const double det = glm::determinant(linear);
        // Written as a negation so that NaN is refused too. A flattened part has no inverse; it
        // stays unplaced, keeps its faces and hides none.
        if (!(std::abs(det) > 1e-12))
            continue;
        std::array<long long, 9> key{};
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                key[static_cast<std::size_t>(c * 3 + r)] = std::llround(linear[c][r] * 4096.0);
        // Matrix entries are rounded to 1/4096, so rotations and scales with tiny float
        // differences normally share a group. A new key gets the next free number.
        const int group = groups.try_emplace(key, static_cast<int>(groups.size())).first->second;
        // Undoes rotation and scale, then measures the position in box sizes. With a unit cube
        // scaled by 2, x = 6 gives 3 * 1024 = 3072 and x = 8 gives 4096, exactly one box size of
        // 1024 steps apart.
        const glm::dvec3 local = glm::inverse(linear) * glm::dvec3(parts[i].model[3]) / size * kSteps;
        // Rounding a value that does not fit a long long has no defined result; the limit also
        // leaves room for adding a step below.
        if (!std::isfinite(local.x) || !std::isfinite(local.y) || !std::isfinite(local.z) || std::abs(local.x) > 1e15 ||
            std::abs(local.y) > 1e15 || std::abs(local.z) > 1e15)
            continue;
        cells[i] = {group, std::llround(local.x), std::llround(local.y), std::llround(local.z)};
        placed[i] = at.try_emplace(cells[i], i).second; // a second copy in the same place hides nothing
    }
    const auto steps = static_cast<long long>(kSteps);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!placed[i])
            continue;
        for (int f = 0; f < 6; ++f) {
            // Face 1 looks 1024 steps up in x, and the part found there looks back through its
            // face 0, so both touching faces are marked.
            Cell n = cells[i];
            long long& coord = f / 2 == 0 ? n.x : f / 2 == 1 ? n.y : n.z;
            coord += f % 2 ? steps : -steps;
            if (at.count(n))
                hidden[i] |= static_cast<std::uint8_t>(1u << f);
        }
    }
    return hidden;
}

std::uint8_t Channel(float mesh, float tint)
{
    // Clamps before scaling, because a tint above 1 would not fit a byte; 0.5 * 1 gives 127.5,
    // which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(mesh * tint, 0.0f, 1.0f) * 255.0f));
}

} // namespace

bool IsBoxMesh(const Mesh& mesh)
{
    return !BoxFaces(mesh).empty();
}

int BuildStaticBatch(const Mesh& mesh, const std::vector<StaticBatchPart>& parts,
                     std::vector<StaticBatchVertex>& vertices, std::vector<std::uint32_t>& indices)
{
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& col = mesh.colors();
    const auto& t = mesh.triangles();
    if (v.empty() || t.size() < 3)
        return 0;
    const std::vector<std::int8_t> faces = BoxFaces(mesh);
    const std::vector<std::uint8_t> hidden =
        faces.empty() ? std::vector<std::uint8_t>(parts.size(), 0) : HiddenFaces(mesh, parts);
    int dropped = 0;
    // Maps a mesh vertex to its place in the output. The signed 64-bit type leaves -1 free to mean
    // "not copied yet" beside the full 32-bit index range.
    std::vector<std::int64_t> remap(v.size());
    for (std::size_t p = 0; p < parts.size(); ++p) {
        const glm::mat4& model = parts[p].model;
        const glm::mat3 linear(model);
        const Color tint = parts[p].color;
        // Each part needs its own transformed copies, so the map starts afresh.
        std::fill(remap.begin(), remap.end(), -1);
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            // Degenerate triangles have face -1 and are kept; the test also protects the shift
            // from a negative count.
            if (!faces.empty() && faces[i / 3] >= 0 && (hidden[p] >> faces[i / 3]) & 1u) {
                ++dropped;
                continue;
            }
            for (std::size_t k = 0; k < 3; ++k) {
                const std::uint32_t src = t[i + k];
                // Vertices are copied on first use, so those that belong just to hidden faces are
                // not copied at all.
                if (remap[src] < 0) {
                    // Counting from the current size keeps the indices right when the list already
                    // holds earlier batches.
                    remap[src] = static_cast<std::int64_t>(vertices.size());
                    const Color32 c = col.empty() ? Color32{255, 255, 255, 255} : col[src];
                    vertices.push_back({glm::vec3(model * glm::vec4(v[src], 1.0f)),
                                        n.empty() ? glm::vec3(0.0f) : linear * n[src],
                                        uv.empty() ? glm::vec2(0.0f) : uv[src],
                                        {Channel(c.r / 255.0f, tint.r), Channel(c.g / 255.0f, tint.g),
                                         Channel(c.b / 255.0f, tint.b), Channel(c.a / 255.0f, tint.a)}});
                }
                indices.push_back(static_cast<std::uint32_t>(remap[src]));
            }
        }
    }
    return dropped;
}

} // namespace Engine
