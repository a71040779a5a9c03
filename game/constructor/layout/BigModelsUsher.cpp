/*
 * Splits a large model into a grid of 10-voxel platforms, the last row or column taking 11 when
 * that side is odd, and keeps parallel maps keyed by a two-digit row and column id. Initialize
 * fills the maps and platformsOrder, which later calls walk to find the platform under a position
 * or to step on to the next one. Showing one platform means moving the others under the
 * "invisible" child and shifting the parent so that the chosen one sits at the origin.
 */
#include "game/constructor/layout/BigModelsUsher.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "player/blueprints/BlueprintDefinition.h"

namespace Game::Logic::Gameplay::Constructor {

// Rounds each side up to whole tens: 100 gives (100 + 9) / 10 = 10 and fits, 101 gives 11 and does
// not. Ten per side is the ceiling because row and column indexes must stay within 0 to 9.
bool BigModelsUsher::FitsLayout(int width, int depth)
{
    auto count = [](int side) { return (side + 9) / 10; };
    return count(width) <= MAX_PLATFORMS_PER_SIDE && count(depth) <= MAX_PLATFORMS_PER_SIDE;
}

// An 11 by 10 platform borrows the 10x11 template, so both mixed sizes share one asset and
// PlatformTurn tells them apart: 0 degrees for 11 by 10, 90 for the rest. Change the two methods
// together.
std::string BigModelsUsher::PlatformTemplateName(int w, int d)
{
    if (w == 11 && d == 10)
        return "Templates/plataforma10x11";
    return Engine::Format("Templates/plataforma{0}x{1}", w, d);
}

float BigModelsUsher::PlatformTurn(int w, int d)
{
    return w == 11 && d == 10 ? 0.0f : 90.0f;
}

float BigModelsUsher::SideW() const
{
    return bpDef && bpDef->Width() % 2 != 0 ? ODD_PLATFORM_SIZE : EVEN_PLATFORM_SIZE;
}

float BigModelsUsher::SideD() const
{
    return bpDef && bpDef->Depth() % 2 != 0 ? ODD_PLATFORM_SIZE : EVEN_PLATFORM_SIZE;
}

// The definition and parent are stored first because the helpers called below read them from the
// members. Without a definition both sides are 0, so no platform is made.
void BigModelsUsher::Initialize(std::shared_ptr<GameData::BlueprintDefinition> definition,
                                Engine::Transform* parentTransform, const std::string& platformTextureName)
{
    bpDef = std::move(definition);
    parent = parentTransform;
    if (parentTransform)
        if (Engine::Transform* invisible = parentTransform->Find("invisible"))
            invisibleParent = invisible;
    int W = bpDef ? bpDef->Width() : 0, D = bpDef ? bpDef->Depth() : 0;
    numWidthPlatforms = std::ceil(static_cast<float>(W) / 10.0f);
    numDepthPlatforms = std::ceil(static_cast<float>(D) / 10.0f);
    int rows = NumWidthPlatforms(), cols = NumDepthPlatforms();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // Row digit first, then column digit; ShowNextPlatform reads the id back by character
            // position.
            std::string id = Engine::Format("{0}{1}", r, c);
            int w = W % 2 != 0 && r == rows - 1 ? 11 : 10;
            int d = D % 2 != 0 && c == cols - 1 ? 11 : 10;
            // These bounds are still in grid coordinates starting at 0; SetLimits moves them into
            // model coordinates after the loop.
            CreateVoxelContainer(id, 10 * r, 10 * c, 10 * r + w, 10 * c + d);
            CreatePlatform(id, platformTextureName, w, d, r, c);
            platformsOrder.push_back(id);
        }
    }
    // Must run before CountTotalVoxels, which tests voxels against the shifted bounds.
    SetLimits();
    CenterAtPlatform("00", 0, 0);
    CountTotalVoxels();
}

glm::vec3 BigModelsUsher::VoxelContainerPosition() const
{
    float W = bpDef ? static_cast<float>(bpDef->Width()) : 0.0f, D = bpDef ? static_cast<float>(bpDef->Depth()) : 0.0f;
    // Gives the same offset for every container, since voxels keep their model coordinates
    // whichever platform holds them. For a width of 20 there are two platforms: 1 * 10 * 0.5 + 0.5
    // - 10 = -4.5, so voxels 0 to 9 are centred on the first platform.
    return glm::vec3((numWidthPlatforms - 1.0f) * SideW() * 0.5f + 0.5f - W / 2.0f, 0.0f,
                     (numDepthPlatforms - 1.0f) * SideD() * 0.5f + 0.5f - D / 2.0f);
}

void BigModelsUsher::CreateVoxelContainer(const std::string& id, int fromX, int fromZ, int toX, int toZ)
{
    Engine::SceneObject* holder = parent ? &parent->gameObject() : nullptr;
    Engine::SceneObject* container = Engine::SceneObject::Create("VoxelsContainer_" + id, holder);
    Engine::SceneObject* inner = Engine::SceneObject::Create("InnerVoxelsContainer_" + id, container);
    container->transform().SetLocalPosition(VoxelContainerPosition());
    VoxelsContainers[id] = &container->transform();
    InnerVoxelContainers[id] = &inner->transform();
    Limits[id] = Limit(fromX, fromZ, toX, toZ);
}

void BigModelsUsher::CreatePlatform(const std::string& id, const std::string& texture, int w, int d, int row, int col)
{
    Engine::SceneObject* platform = UsherUtils::CreatePlatformObject(PlatformTemplateName(w, d), parent.get(), texture);
    // A platform that could not be created gets no entry in Platforms, while its voxel container
    // and limits remain in use.
    if (!platform)
        return;
    Engine::Transform& t = platform->transform();
    // The 11-wide last platform is half a voxel off the multiple of its size: row 2 lands at 2 *
    // 10.5 = 21, whereas a 10-wide one lands at 20.
    float x = static_cast<float>(row) * (w % 2 != 0 ? static_cast<float>(w) - 0.5f : static_cast<float>(w));
    float z = static_cast<float>(col) * (d % 2 != 0 ? static_cast<float>(d) - 0.5f : static_cast<float>(d));
    t.SetLocalPosition(glm::vec3(x, t.localPosition().y, z));
    t.SetLocalRotation(t.localRotation() * glm::quat(glm::radians(glm::vec3(0.0f, PlatformTurn(w, d), 0.0f))));
    platform->SetName(Engine::Format("plat{0}{1}_{2}", row, col, platform->name()));
    Platforms[id] = platform;
}

void BigModelsUsher::SetLimits()
{
    int W = bpDef ? bpDef->Width() : 0, D = bpDef ? bpDef->Depth() : 0;
    // Half of the spare room goes before the model, which centres it on the grid. A width of 24
    // needs 3 platforms, so sx = (30 - 24) / 2 = 3 and the ranges become -3 to 7, 7 to 17 and 17
    // to 27, upper ends excluded.
    int sx = (NumWidthPlatforms() * 10 + (W % 2 != 0 ? 1 : 0) - W) / 2;
    int sz = (NumDepthPlatforms() * 10 + (D % 2 != 0 ? 1 : 0) - D) / 2;
    for (auto& [id, limit] : Limits) {
        limit.FromX -= sx;
        limit.ToX -= sx;
        limit.FromZ -= sz;
        limit.ToZ -= sz;
    }
}

void BigModelsUsher::CountTotalVoxels()
{
    for (const std::string& id : platformsOrder) {
        int count = 0;
        if (bpDef)
            for (const auto& voxel : bpDef->VoxelsDef())
                count += Limits[id].IsInside(voxel.Position()) ? 1 : 0;
        TotalVoxels[id] = count;
    }
}

// Here x is the column and z the row, the reverse of the id's digit order.
void BigModelsUsher::CenterAtPlatform(const std::string& platId, int x, int z)
{
    Engine::Debug::Log(Engine::Format("Center at: {0}({1},{2})", platId, x, z));
    for (const std::string& id : platformsOrder) {
        Engine::Transform* holder = id == platId ? parent.get() : invisibleParent.get();
        // With no "invisible" child the other platforms stay under the parent too.
        if (!holder)
            holder = parent.get();
        if (auto* container = VoxelsContainers[id].get())
            container->SetParent(holder, false);
        if (auto* platform = Platforms[id].get())
            platform->transform().SetParent(holder, false);
    }
    // Rows run along the x axis and columns along z, hence the crossed use. Platform "12" of an
    // even-sided model arrives as x = 2, z = 1 and moves the parent to (-10, 0, -20).
    if (auto* p = parent.get())
        p->SetLocalPosition(glm::vec3(-static_cast<float>(z) * SideW(), 0.0f, -static_cast<float>(x) * SideD()));
    currentPlatformId = platId;
}

// Leaves the parent's position and currentPlatformId as they were, so stepping can continue from
// the same platform.
void BigModelsUsher::ShowAllPlatforms()
{
    for (const std::string& id : platformsOrder) {
        if (auto* container = VoxelsContainers[id].get())
            container->SetParent(parent.get(), false);
        if (auto* platform = Platforms[id].get())
            platform->transform().SetParent(parent.get(), false);
    }
}

// The pointer refers to an element of platformsOrder and lasts only until that vector changes.
const std::string* BigModelsUsher::FindPlatform(const glm::vec3& position) const
{
    for (const std::string& id : platformsOrder) {
        auto it = Limits.find(id);
        if (it != Limits.end() && it->second.IsInside(position))
            return &id;
    }
    return nullptr;
}

Engine::Transform* BigModelsUsher::GetVoxelsContainer(const glm::vec3& position) const
{
    const std::string* id = FindPlatform(position);
    // A position outside the grid falls back to the first platform's container, unlike
    // GetPlatformId, which answers "default". Null is returned if "00" was never created.
    auto it = VoxelsContainers.find(id ? *id : "00");
    return it == VoxelsContainers.end() ? nullptr : it->second.get();
}

Engine::Transform* BigModelsUsher::GetInnerVoxelContainer(const glm::vec3& position) const
{
    const std::string* id = FindPlatform(position);
    auto it = InnerVoxelContainers.find(id ? *id : "00");
    return it == InnerVoxelContainers.end() ? nullptr : it->second.get();
}

bool BigModelsUsher::IsBoundaryPosition(const glm::vec3& position) const
{
    for (const auto& [id, limit] : Limits)
        if (limit.IsBoundary(position))
            return true;
    return false;
}

std::string BigModelsUsher::GetPlatformId(const glm::vec3& position) const
{
    const std::string* id = FindPlatform(position);
    return id ? *id : "default";
}

bool BigModelsUsher::HasNextPlatform() const
{
    for (std::size_t i = 0; i < platformsOrder.size(); ++i)
        if (platformsOrder[i] == currentPlatformId)
            return i + 1 < platformsOrder.size();
    return false;
}

void BigModelsUsher::ShowNextPlatform()
{
    if (platformsOrder.empty())
        return;
    // Starting from the front makes the last platform, or an unknown current id, wrap round to the
    // first. Callers that must stop at the end ask HasNextPlatform beforehand.
    std::string next = platformsOrder.front();
    for (std::size_t i = 0; i + 1 < platformsOrder.size(); ++i)
        if (platformsOrder[i] == currentPlatformId)
            next = platformsOrder[i + 1];
    Engine::Debug::Log(Engine::Format("Show next platform: current {0} - next {1}", currentPlatformId, next));
    CenterAtPlatform(next, next[1] - '0', next[0] - '0');
}

int BigModelsUsher::CurrentPlatformTotalVoxels() const
{
    auto it = TotalVoxels.find(currentPlatformId);
    return it == TotalVoxels.end() ? 0 : it->second;
}

} // namespace Game::Logic::Gameplay::Constructor
