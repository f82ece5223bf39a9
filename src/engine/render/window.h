#pragma once
// Window: the game's desktop window (1280×720 by default, resizable, high-DPI aware, titled "Twinroll") with
// the renderer that draws into it: the GPU through SDL with vsync when the driver offers it, otherwise our
// software rasteriser presented through SDL. Events are read by the input module (EventPump), which reports
// size changes here through OnResized.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_types.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Engine {

class Renderer;
class SoftwareRenderer;

struct WindowOptions {
    std::string title = "Twinroll";
    int width = 1280, height = 720;  // window coordinates
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    bool forceSoftware = false;  // skip the GPU renderer (tests, broken drivers)
    bool fullscreen = false;     // at the desktop's resolution
};

// The game's icon (Red and Blue side by side on a rounded tile), drawn by the software renderer at
// size × size pixels as straight RGBA: the window's icon and the installed icons are the same picture.
std::vector<uint8_t> DrawGameIcon(int size);

class Window {
public:
    // Opens the window (starting SDL's video subsystem if needed). nullptr, with the reason logged, when no
    // display or renderer is available.
    static std::unique_ptr<Window> Open(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size in window coordinates, the units of mouse and finger positions.
    Size2i Size() const { return _size; }
    // Size of what is drawn, in pixels (larger than Size on high-DPI screens).
    Size2i PixelSize() const { return _pixelSize; }
    // Pixels per window coordinate.
    float PixelScale() const;
    // A window-coordinate point (an input position) in drawing pixels.
    Vec2 ToPixels(Vec2 windowPoint) const;
    // Called by the event pump when the window changed size (window coordinates).
    void OnResized(int width, int height);
    // Asks SDL for the current size and applies it when it changed (each frame, so a missed resize event
    // never leaves the picture stretched).
    void SyncSize();

    Renderer& renderer();
    bool accelerated() const { return _accelerated; }
    uint32_t id() const;
    SDL_Window* nativeHandle() const { return _window; }
    void SetTitle(const std::string& title);
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    // The name of SDL's video driver ("x11", "wayland", "offscreen", ...).
    static std::string VideoDriver();

private:
    Window() = default;
    void PresentSoftware(const SoftwareRenderer& frame);

    SDL_Window* _window = nullptr;
    SDL_Renderer* _sdlRenderer = nullptr;
    SDL_Texture* _frameTexture = nullptr;  // software path: the frame streamed to the screen
    Size2i _frameTextureSize;
    std::unique_ptr<Renderer> _renderer;
    bool _accelerated = false;
    bool _startedVideo = false;
    Size2i _size, _pixelSize;
};

}  // namespace Engine
