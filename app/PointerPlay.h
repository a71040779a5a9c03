#pragma once
// A player's finger for the played sessions: where on the screen a tap reaches an interface element or a world
// object (found from the canvases' layout and the cameras that draw them), and presses, holds and drags put in
// as touches.
#include <optional>

#include <glm/glm.hpp>

#include "engine/routines/Routine.h"

namespace Engine {
class SceneObject;
}

namespace Game::Program::Pointer {

// The object the world's hit test finds at a screen point: the ray of the top camera that draws the point, as
// the engine's pointer sends its presses. Null over nothing.
Engine::SceneObject* WorldObjectAt(const glm::vec2& point);

// A point of the element's rectangle on the screen where the top interface graphic is the element or one of its
// children (its middle first); none when the element is inactive, off the screen or covered.
std::optional<glm::vec2> PointOn(const Engine::SceneObject& element);

// A point where a press reaches the world object: its collider's box seen through the cameras, at a place the
// interface does not cover and where the hit test finds the object itself; none when nothing of it shows.
std::optional<glm::vec2> WorldPointOn(const Engine::SceneObject& object);

// A finger down at the point, two frames, and up.
Engine::Routine Tap(glm::vec2 point);
// A finger down at the point for the seconds of frames (the session's clock steps 1/60 s a frame), then up.
Engine::Routine Hold(glm::vec2 point, double seconds);
// A finger down at `from`, moved to `to` over the frames, then up.
Engine::Routine Drag(glm::vec2 from, glm::vec2 to, int frames);

} // namespace Game::Program::Pointer
