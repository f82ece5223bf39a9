#pragma once
// Graphics: the drawing side of the frame. Init picks the output — a window, an offscreen image (headless runs
// that still draw, for screenshots) or nothing — and installs the Render phase, which draws the world through
// the main camera, then the overlays (UI canvases) in their order, then takes any screenshot due that frame.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/render/render_types.h"

namespace Engine {

class Renderer;
class Window;

struct GraphicsMode {
    enum class Kind { Null, Offscreen, Window };
    Kind kind = Kind::Null;
    int width = 1280, height = 720;

    static GraphicsMode Null() { return {Kind::Null, 1280, 720}; }
    static GraphicsMode Offscreen(int w = 1280, int h = 720) { return {Kind::Offscreen, w, h}; }
    static GraphicsMode Window(int w = 1280, int h = 720) { return {Kind::Window, w, h}; }
};

class Graphics {
public:
    static constexpr Color DEFAULT_BACKGROUND = Color(0.55f, 0.82f, 0.95f, 1.0f);

    // Sets up the output (replacing an earlier one) and installs the Render phase once. A window that cannot
    // open (no display) falls back to offscreen drawing and returns false.
    static bool Init(const GraphicsMode& mode);
    // Closes the window or image, drops overlays and pending screenshots, removes the Render phase.
    static void Shutdown();
    static bool IsInitialized();
    static GraphicsMode::Kind Mode();

    // The current renderer; the null renderer when nothing draws (also before Init).
    static Renderer& renderer();
    static Window* MainWindow();
    // Size of the output in pixels (the mode's size when nothing draws).
    static Size2i ScreenSize();
    // An input position (window coordinates) in output pixels.
    static Vec2 WindowToScreen(Vec2 windowPoint);

    // Saves the frame drawn when Time::frameCount() reaches `frame` (the next drawn frame when frame < 0) as a
    // PNG. Works in every mode: without an output the frame is drawn offscreen at the mode's size.
    static void RequestScreenshot(const std::string& path, int64_t frame = -1);
    static size_t PendingScreenshots();
    // Draws the current state now and saves it; false, logged, when the file cannot be written.
    static bool SaveScreenshot(const std::string& path);
    // (path, saved) after every screenshot attempt.
    static Event<const std::string&, bool>& screenshotTaken();

    // Screen-space drawing after the world (UI canvases), lowest order first; equal orders keep the order they
    // were added in. The renderer's transform is the identity (pixels, y down) when a callback runs.
    static int AddOverlay(int order, std::function<void(Renderer&)> draw);
    static void RemoveOverlay(int id);
    static void SetOverlayOrder(int id, int order);
    static size_t OverlayCount();

    // The Render phase: draw the frame to the output and take due screenshots. Public for tools and tests.
    static void RenderFrame();
    // Draws the world and the overlays into r, between the caller's BeginFrame and EndFrame.
    static void DrawFrame(Renderer& r);
    static const RenderStats& LastFrameStats();
};

// Writes straight-alpha RGBA rows as a PNG; false (logged) on failure.
bool SavePng(const std::string& path, const uint8_t* rgba, Size2i size);

}  // namespace Engine
