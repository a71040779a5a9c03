/*
 * Gives tests an offscreen OpenGL context, reads rendered pictures back into textures, and
 * compares them with golden PNG files. A test typically renders, calls Read, and passes the
 * picture to MatchesGolden. An environment variable turns that comparison into writing the golden
 * file instead.
 */
#include "tests/support/OffscreenTest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/Offscreen.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Font.h"

namespace Engine::Testing {

namespace fs = std::filesystem;

void OffscreenTest::SetUp()
{
    HeadlessTest::SetUp();
    std::string why;
    // A machine without OpenGL skips the test instead of failing it. The skip returns from here
    // and the test body does not run, but TearDown still does.
    if (!Offscreen::Start(&why))
        GTEST_SKIP() << "no OpenGL context can be made: " << why;
}

void OffscreenTest::TearDown()
{
    Offscreen::Stop();
    // The default font is shared beyond this test, so glyphs set by UseDefaultFontFile are
    // detached here.
    UI::Font::GetDefault()->SetGlyphs(nullptr);
    HeadlessTest::TearDown();
}

std::shared_ptr<Texture2D> OffscreenTest::Read(const std::shared_ptr<RenderTexture>& source, int width, int height)
{
    // ReadPixels takes from the active target, so the source is made active for the read and the
    // caller's target is put back afterwards.
    auto previous = RenderTexture::active();
    RenderTexture::SetActive(source);
    auto picture = std::make_shared<Texture2D>(width, height);
    picture->ReadPixels(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    RenderTexture::SetActive(previous);
    return picture;
}

void OffscreenTest::UseDefaultFontFile()
{
    std::string error;
    auto glyphs = GlyphAtlas::Open(GlyphAtlas::DefaultFontPath, &error);
    // A failed assertion leaves this function alone; the calling test goes on unless it checks for
    // the failure.
    ASSERT_TRUE(glyphs) << error;
    UI::Font::GetDefault()->SetGlyphs(glyphs);
}

namespace {
std::string SourceRoot()
{
    const char* dir = std::getenv("GAME_SOURCE_DIR");
    // Without the variable, the golden files are looked up from the working directory, so the
    // tests have to start in the source root.
    return dir ? dir : fs::current_path().string();
}
} // namespace

::testing::AssertionResult MatchesGolden(const Texture2D& picture, const std::string& name, int tolerance,
                                         double allowedShare)
{
    fs::path file = fs::path(SourceRoot()) / "tests" / "golden" / (name + ".png");
    const char* update = std::getenv("GAME_UPDATE_GOLDEN");
    // Only the exact value "1" rewrites the golden file. It then returns success without comparing
    // anything.
    if (update && std::string(update) == "1") {
        fs::create_directories(file.parent_path());
        auto png = picture.EncodeToPNG();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return ::testing::AssertionSuccess() << "wrote " << file.string();
    }
    // A missing file simply yields no bytes, and so shares the failure message with a file that
    // cannot be decoded.
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture2D golden(1, 1);
    if (bytes.empty() || !golden.LoadImage(bytes))
        return ::testing::AssertionFailure()
               << "no golden image " << file.string() << " (run with GAME_UPDATE_GOLDEN=1 to make it)";
    // Saves the picture for inspection, in the working directory; it runs only when a failure
    // message is built.
    auto keep = [&] {
        auto png = picture.EncodeToPNG();
        fs::path actual = fs::current_path() / (name + ".actual.png");
        std::ofstream(actual, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return actual.string();
    };
    // Sizes have to match before the pixel loop, which uses one index for both arrays.
    if (golden.width() != picture.width() || golden.height() != picture.height())
        return ::testing::AssertionFailure()
               << name << ": picture is " << picture.width() << "x" << picture.height() << ", golden " << golden.width()
               << "x" << golden.height() << "; picture kept as " << keep();
    const auto& a = picture.GetPixels32();
    const auto& b = golden.GetPixels32();
    std::size_t bad = 0;
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // A pixel's difference is its largest channel difference, alpha included: red off by 10
        // and green by 3 counts as 10.
        int d = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b),
                          std::abs(a[i].a - b[i].a)});
        worst = std::max(worst, d);
        if (d > tolerance)
            ++bad;
    }
    // The share is a limit that may be reached: with 200 pixels and a share of 0.25, 50 bad pixels
    // pass and 51 fail.
    if (static_cast<double>(bad) > allowedShare * static_cast<double>(a.size()))
        return ::testing::AssertionFailure()
               << name << ": " << bad << " of " << a.size() << " pixels differ by more than " << tolerance << " (worst "
               << worst << "); picture kept as " << keep();
    return ::testing::AssertionSuccess();
}

} // namespace Engine::Testing
