/*
 * Moves the bodies once per fixed step and then pushes overlapping solid colliders apart, treating
 * each collider as its world-space bounding box. Colliders and bodies sit in two lists that the
 * singleton holds as bare pointers. Step first integrates the bodies and then calls
 * ResolveContacts, which picks candidates from a grid of cells and separates each overlapping pair
 * along one axis. Pairs in the ignored set are skipped there.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {
// A world reset puts this value back; the gravity member in the header starts from the same
// numbers, so change both together.
const glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};
constexpr float kCell = 1.0f;
constexpr long kMaxCellsPerShape = 4096;

// Packs three cell coordinates into one key, keeping the low 21 bits of each, so cell (1, 2, 3)
// becomes 1 << 42 | 2 << 21 | 3 and -1 becomes 2097151. Cells 2097152 apart on an axis share a
// key, which merely adds candidates that the overlap test rejects.
std::int64_t CellKey(int x, int y, int z)
{
    return (static_cast<std::int64_t>(x & 0x1FFFFF) << 42) | (static_cast<std::int64_t>(y & 0x1FFFFF) << 21) |
           static_cast<std::int64_t>(z & 0x1FFFFF);
}
} // namespace

PhysicsWorld& PhysicsWorld::Get()
{
    // Never destroyed: colliders may outlive static destruction at exit.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld()
{
    Application::AddFrameHook(FramePhase::FixedStep, [] { Get().Step(Time::fixedDeltaTime()); });
    // A reset clears the ignored pairs and the gravity but leaves the lists alone; a body leaves
    // its list in its own destructor.
    Application::worldReset().Add([] {
        Get().ignored_.clear();
        Get().gravity = kDefaultGravity;
    });
}

void PhysicsWorld::Add(Collider* c)
{
    colliders_.Add(c);
}
void PhysicsWorld::Remove(Collider* c)
{
    colliders_.Remove(c);
    // Pairs naming the collider go with it, since a later collider at the same address would
    // otherwise inherit them.
    for (auto it = ignored_.begin(); it != ignored_.end();) {
        if (it->first == c || it->second == c)
            it = ignored_.erase(it);
        else
            ++it;
    }
}
void PhysicsWorld::Add(Rigidbody* b)
{
    bodies_.Add(b);
}
void PhysicsWorld::Remove(Rigidbody* b)
{
    bodies_.Remove(b);
}

void PhysicsWorld::Ignore(const Collider* a, const Collider* b, bool ignore)
{
    // The lower address goes first, so (a, b) and (b, a) are the same entry. IsIgnored has to
    // order its key the same way.
    auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    if (ignore)
        ignored_.insert(key);
    else
        ignored_.erase(key);
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const
{
    if (ignored_.empty())
        return false;
    auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    return ignored_.count(key) != 0;
}

void PhysicsWorld::Step(float dt)
{
    if (bodies_.items().empty() || dt <= 0.0f)
        return;
    // Bodies may be destroyed by nothing here, but copy in case a transform change reaches user code.
    std::vector<Rigidbody*> bodies = bodies_.items();
    for (Rigidbody* b : bodies)
        if (b->IsAlive() && b->gameObject().activeInHierarchy())
            b->Step(dt, gravity);
    // Contacts come after all bodies have moved, so that they are judged on this step's final
    // positions.
    ResolveContacts();
}

void PhysicsWorld::ResolveContacts()
{
    struct Shape
    {
        Collider* collider;
        Rigidbody* body; // moving body, or none for static and kinematic shapes
        Bounds bounds;
    };
    // A shape placed at no number touches nothing (and would share one cell with every other such shape).
    auto placed = [](const Bounds& b) {
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(b.center[i]) || !std::isfinite(b.extents[i]))
                return false;
        return true;
    };
    // Only colliders of non-kinematic bodies that detect collisions can start a contact. With none
    // of them the grid is never built.
    std::vector<Shape> moving;
    for (Collider* c : colliders_.items()) {
        if (!c->IsActive() || c->isTrigger())
            continue;
        Rigidbody* b = c->attachedRigidbody();
        if (b && !b->isKinematic() && b->detectCollisions())
            if (Bounds bounds = c->bounds(); placed(bounds))
                moving.push_back({c, b, bounds});
    }
    if (moving.empty())
        return;

    // Every solid shape, in a grid of unit cells (very large shapes on a list of their own).
    std::vector<Shape> shapes;
    shapes.reserve(colliders_.items().size());
    for (Collider* c : colliders_.items()) {
        if (!c->IsActive() || c->isTrigger())
            continue;
        Rigidbody* b = c->attachedRigidbody();
        if (b && !b->detectCollisions())
            continue;
        // Static and kinematic shapes get no body here, which marks them as immovable in the
        // contact loop below.
        if (Bounds bounds = c->bounds(); placed(bounds))
            shapes.push_back({c, b && !b->isKinematic() ? b : nullptr, bounds});
    }
    std::unordered_map<std::int64_t, std::vector<std::size_t>> grid;
    std::vector<std::size_t> large;
    auto cellRange = [](const Bounds& b, glm::ivec3& lo, glm::ivec3& hi) {
        lo = glm::ivec3(glm::floor(b.min() / kCell));
        // Floor keeps negative positions in the right cell: a box from -0.5 to 1.5 covers cells -1
        // to 1, where truncation would give 0 to 1.
        hi = glm::ivec3(glm::floor(b.max() / kCell));
    };
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        glm::ivec3 lo, hi;
        cellRange(shapes[i].bounds, lo, hi);
        long cells = static_cast<long>(hi.x - lo.x + 1) * (hi.y - lo.y + 1) * (hi.z - lo.z + 1);
        // A shape of 16 x 16 x 16 cells, 4096 in all, still goes into the grid. A bigger one would
        // cost too many entries, so it becomes a candidate for every moving shape instead.
        if (cells > kMaxCellsPerShape || cells <= 0) {
            large.push_back(i);
            continue;
        }
        for (int x = lo.x; x <= hi.x; ++x)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int z = lo.z; z <= hi.z; ++z)
                    grid[CellKey(x, y, z)].push_back(i);
    }

    for (Shape& m : moving) {
        Bounds a = m.collider->bounds(); // earlier contacts may have moved it
        std::vector<std::size_t> near = large;
        glm::ivec3 lo, hi;
        cellRange(a, lo, hi);
        for (int x = lo.x; x <= hi.x; ++x)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int z = lo.z; z <= hi.z; ++z)
                    if (auto it = grid.find(CellKey(x, y, z)); it != grid.end())
                        near.insert(near.end(), it->second.begin(), it->second.end());
        // A shape is listed in each cell it covers, so it can turn up several times. Sorting by
        // index lets unique drop the repeats and makes the contact order independent of the cells.
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        for (std::size_t i : near) {
            Shape& other = shapes[i];
            // Colliders of one body never push each other. The moving body is never null, so
            // static shapes don't match here.
            if (other.collider == m.collider || other.body == m.body)
                continue;
            if (other.collider->attachedRigidbody() == m.body || IsIgnored(m.collider, other.collider))
                continue;
            Bounds b = other.collider->bounds();
            glm::vec3 d = a.center - b.center;
            glm::vec3 pen = a.extents + b.extents - glm::abs(d);
            // Boxes overlap only if they do so on all three axes; mere touching counts as apart,
            // and the negated test also rejects NaN.
            if (!(pen.x > 0 && pen.y > 0 && pen.z > 0))
                continue;
            // The axis of least overlap gives the shortest way out. Two unit boxes with centres
            // 0.8 apart in y and level otherwise overlap by (1, 0.2, 1), so the upper one is
            // pushed up by 0.2.
            int axis = pen.x < pen.y ? (pen.x < pen.z ? 0 : 2) : (pen.y < pen.z ? 1 : 2);
            float sign = d[axis] >= 0 ? 1.0f : -1.0f;
            glm::vec3 push{0.0f};
            push[axis] = pen[axis] * sign;
            // Two moving bodies share the push equally whatever their masses, 0.1 each in that
            // example. Against an immovable shape the moving body takes all of it.
            if (other.body) {
                push *= 0.5f;
                Transform& ot = other.body->transform();
                ot.SetPosition(ot.position() - push);
                glm::vec3 ov = other.body->velocity();
                // Only speed towards the contact is removed; a body already separating keeps its
                // velocity, as do the other two axes.
                if (ov[axis] * -sign < 0)
                    ov[axis] = 0;
                other.body->SetVelocity(ov);
            }
            Transform& t = m.body->transform();
            t.SetPosition(t.position() + push);
            glm::vec3 v = m.body->velocity();
            if (v[axis] * sign < 0)
                v[axis] = 0;
            m.body->SetVelocity(v);
            // The next candidate must be measured from the corrected position.
            a = m.collider->bounds();
        }
    }
}

} // namespace Engine
