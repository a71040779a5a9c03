/*
 * Checks how a task value becomes a position or a transform, whether it holds a vector, a
 * component, a scene object or a reference whose object may be gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tasks/engine/subtasks/TaskUtils.h"
#include "tests/support/HeadlessTest.h"

using namespace Corvane::Tasks;

namespace {

class Marker : public Engine::Behaviour
{};

class TaskUtilsTest : public Engine::Testing::HeadlessTest
{};

TEST_F(TaskUtilsTest, PositionsFromVectorsAndObjects)
{
    auto* parent = Engine::SceneObject::Create("parent");
    parent->transform().SetPosition({1, 2, 3});
    auto* child = Engine::SceneObject::Create("child", parent);
    child->transform().SetLocalPosition({1, 0, 0});
    auto* marker = child->AddComponent<Marker>();

    EXPECT_EQ(TaskUtils::GetVector3(glm::vec3(4, 5, 6)), glm::vec3(4, 5, 6));
    // World position, not local: the parent's (1, 2, 3) plus the child's offset (1, 0, 0).
    EXPECT_EQ(TaskUtils::GetVector3(static_cast<Engine::Component*>(marker)), glm::vec3(2, 2, 3));
    EXPECT_EQ(TaskUtils::GetVector3(parent), glm::vec3(1, 2, 3));
    EXPECT_EQ(TaskUtils::GetTransform(&child->transform()), &child->transform());
    // A number or an empty value has no position and gives an empty optional instead of a zero
    // vector.
    EXPECT_FALSE(TaskUtils::GetVector3(5).has_value());
    EXPECT_FALSE(TaskUtils::GetVector3(Value{}).has_value());

    Engine::Ref<Engine::SceneObject> ref(child);
    EXPECT_EQ(TaskUtils::GetTransform(ref), &child->transform());
    Engine::Object::DestroyImmediate(child);
    // The reference outlives its object and must then give null, not a dangling transform.
    EXPECT_EQ(TaskUtils::GetTransform(ref), nullptr);
}

} // namespace
