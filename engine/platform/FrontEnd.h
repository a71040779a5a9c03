#pragma once
// What the game program shows and hears: an SDL2 window with an OpenGL context when a display is
// present (and --headless is not given), else offscreen pictures on an EGL surfaceless context, else
// plain headless. Window events reach the input, the application's quit and its pause and focus hooks.
#include <memory>
#include <string>

namespace Engine {

struct FrontEndOptions
{
    bool headless = false;
    // The screen size in pixels; 0 keeps the default.
    int width = 0;
    int height = 0;
    // Where the last frame is written as PNG before exiting; empty for none.
    std::string screenshot;
    bool debugOverlay = false;
    // No sound device: a silent driver keeps the audio clock.
    bool mute = false;
    // False: nothing is drawn even where OpenGL is available (the game's logic alone, for benchmarks).
    bool draw = true;
};

class FrontEnd
{
public:
    enum class Mode
    {
        Headless,
        Offscreen,
        Window,
    };

    // Takes one of the front end's program options at argv[i] ("--headless", "--size WxH",
    // "--screenshot FILE", "--debug-overlay", "--mute"), moving i past its value: 1 when taken, 0 when
    // it is not one of them, -1 with the reason in error when its value is missing or wrong.
    static int ParseOption(int argc, char** argv, int& i, FrontEndOptions& options, std::string& error);
    // Usage lines of those options.
    static const char* Usage();

    explicit FrontEnd(FrontEndOptions options);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // Opens what the options and the machine allow, and logs what it chose and why.
    Mode Start();
    Mode mode() const;
    static const char* ModeName(Mode mode);
    // Writes the screenshot, when one was asked for, from the last frame; false (logged) when it cannot
    // be made or written. Closes the window and the sound device.
    bool Finish();
    // Writes the last frame drawn as PNG; false (logged) when nothing was drawn or the file cannot be written.
    bool WriteScreenshot(const std::string& file);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace Engine
