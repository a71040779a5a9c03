#pragma once
// Fixture for tests that need real pictures: the headless engine with the OpenGL backend on an EGL
// surfaceless context (Mesa's software renderer here). Skips, naming the reason, only when no OpenGL
// context can be made at all. Also compares pictures with checked-in PNGs under tests/golden/.
#include <memory>
#include <string>

#include "tests/support/HeadlessTest.h"

namespace Engine {
class Texture2D;
class RenderTexture;
} // namespace Engine

namespace Engine::Testing {

class OffscreenTest : public HeadlessTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The pixels of a render texture (none: the screen), read back through ReadPixels.
    static std::shared_ptr<Texture2D> Read(const std::shared_ptr<RenderTexture>& source, int width, int height);
    // Loads DejaVu Sans into the default font for the test (boxes again after it).
    void UseDefaultFontFile();
};

// Compares a picture with tests/golden/<name>.png: each channel of a pixel may differ by up to
// `tolerance` (of 255) and at most `allowedShare` of the pixels may differ by more. With the
// environment variable GAME_UPDATE_GOLDEN=1 the picture is written as the new golden image instead.
// On a mismatch the picture is written next to the build as <name>.actual.png.
::testing::AssertionResult MatchesGolden(const Texture2D& picture, const std::string& name, int tolerance = 10,
                                         double allowedShare = 0.005);

} // namespace Engine::Testing
