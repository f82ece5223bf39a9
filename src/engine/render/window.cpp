/*
 * Opens an SDL window and gives it a renderer, on the GPU where that works and in software
 * otherwise. In the software case SoftwareRenderer draws on the CPU, and its presenter hands the
 * frame to PresentSoftware, which copies it into a streaming texture and shows it. Open sets up
 * video, window and renderer in that order and the destructor undoes them in reverse. OnResized
 * keeps the window size, the pixel size and the software frame in step.
 */
#include "engine/render/window.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include "engine/render/sdl_renderer.h"
#include "engine/render/software_renderer.h"

namespace Engine {

std::vector<uint8_t> DrawGameIcon(int size) {
    SoftwareRenderer r(size, size);
    r.BeginFrame(Color::Clear());
    // Measures below are fractions of this, so the picture scales with the icon: at 64 the tile
    // starts at 2.56 and is 58.88 wide.
    const float s = float(size);
    r.FillRoundedRect({s * 0.04f, s * 0.04f, s * 0.92f, s * 0.92f}, s * 0.2f,
                      Paint::Linear({0, 0}, {0, s}, Color::FromRGBA(0x3F8EE8FF), Color::FromRGBA(0x2A5FC2FF)));
    // Each ball: a soft shadow, the body, and a highlight up and to the left.
    auto ball = [&](Vec2 c, float radius, Color body, Color light) {
        r.FillShadowCircle({c.x, c.y + radius * 0.12f}, radius, radius * 0.25f, Color{0, 0, 0, 0.3f});
        r.FillCircle(c, radius, Paint::Linear({c.x, c.y - radius}, {c.x, c.y + radius}, light, body));
        r.FillCircle({c.x - radius * 0.35f, c.y - radius * 0.4f}, radius * 0.22f, Color{1, 1, 1, 0.55f});
    };
    ball({s * 0.34f, s * 0.56f}, s * 0.22f, Color::FromRGBA(0xC8282EFF), Color::FromRGBA(0xFF6A5CFF));
    ball({s * 0.66f, s * 0.44f}, s * 0.22f, Color::FromRGBA(0x1B3FA8FF), Color::FromRGBA(0x58A8FFFF));
    r.FillRect({s * 0.14f, s * 0.80f, s * 0.72f, s * 0.05f}, Color{1, 1, 1, 0.85f});
    std::vector<uint8_t> rgba;
    Size2i got;
    r.ReadPixels(rgba, got);
    r.EndFrame();
    return rgba;
}

namespace {

void SetWindowIcon(SDL_Window* window) {
    constexpr int ICON_SIZE = 64;
    std::vector<uint8_t> pixels = DrawGameIcon(ICON_SIZE);
    // The surface borrows the vector's memory instead of copying it, so pixels must outlive it.
    // SDL keeps its own copy of the icon, which is why the surface can be freed right after it is
    // set.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), ICON_SIZE, ICON_SIZE, 32, ICON_SIZE * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& o) {
    // Owned from the start, so an early return below runs the destructor, which releases just the
    // parts that were already created.
    std::unique_ptr<Window> w(new Window());
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            spdlog::error("Cannot open a window: no video ({})", SDL_GetError());
            return nullptr;
        }
        // Makes the destructor shut video down only if this window started it; video that was
        // already running is left alone.
        w->_startedVideo = true;
    }
    // Smooth texture filtering for the GPU path; the software path samples bilinearly itself.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // With this flag the output can have more pixels than the window has units, hence the separate
    // _size and _pixelSize.
    if (o.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  flags);
    if (!w->_window) {
        spdlog::error("Cannot open a window: {}", SDL_GetError());
        return nullptr;
    }
    SetWindowIcon(w->_window);
    if (!o.forceSoftware) {
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        // A failure here is not logged, because the software path below takes over.
        w->_sdlRenderer = SDL_CreateRenderer(w->_window, -1, rflags);
        if (w->_sdlRenderer && !SdlRenderer::Supported(w->_sdlRenderer)) {
            spdlog::debug("The GPU renderer cannot blend premultiplied colour; drawing in software");
            // Has to go before the fallback, since SDL allows one renderer per window.
            SDL_DestroyRenderer(w->_sdlRenderer);
            w->_sdlRenderer = nullptr;
        }
    }
    if (w->_sdlRenderer) {
        w->_accelerated = true;
        w->_renderer = std::make_unique<SdlRenderer>(w->_sdlRenderer);
    } else {
        w->_sdlRenderer = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_SOFTWARE);
        if (!w->_sdlRenderer) {
            spdlog::error("Cannot create a renderer for the window: {}", SDL_GetError());
            return nullptr;
        }
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(w->_sdlRenderer, &pw, &ph);
        auto sw = std::make_unique<SoftwareRenderer>(pw, ph);
        Window* self = w.get();
        // The raw pointer stays good because the Window sits on the heap, where moving the
        // unique_ptr does not move it, and because it owns the renderer that holds this callback.
        sw->SetPresenter([self](const SoftwareRenderer& frame) { self->PresentSoftware(frame); });
        w->_renderer = std::move(sw);
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w->_window, &ww, &wh);
    w->OnResized(ww, wh);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->_sdlRenderer, &info);
    spdlog::debug("Window {}x{} ({}x{} pixels), renderer {} ({})", w->_size.width, w->_size.height,
                 w->_pixelSize.width, w->_pixelSize.height, info.name ? info.name : "?",
                 w->_accelerated ? "GPU" : "software");
    return w;
}

Window::~Window() {
    // The drawing object goes first because it works on _sdlRenderer; after it the texture goes
    // before its renderer, and the renderer before its window.
    _renderer.reset();
    if (_frameTexture) SDL_DestroyTexture(_frameTexture);
    if (_sdlRenderer) SDL_DestroyRenderer(_sdlRenderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

float Window::PixelScale() const { return _size.width > 0 ? float(_pixelSize.width) / float(_size.width) : 1.0f; }

// Each axis has its own factor: in a window of 800 x 600 with 1600 x 1200 pixels, (10, 20) becomes
// (20, 40). A side of zero length falls back to factor 1.
Vec2 Window::ToPixels(Vec2 p) const {
    float sx = _size.width > 0 ? float(_pixelSize.width) / float(_size.width) : 1.0f;
    float sy = _size.height > 0 ? float(_pixelSize.height) / float(_size.height) : 1.0f;
    return {p.x * sx, p.y * sy};
}

void Window::OnResized(int width, int height) {
    _size = {width, height};
    int pw = width, ph = height;
    if (_sdlRenderer) SDL_GetRendererOutputSize(_sdlRenderer, &pw, &ph);
    _pixelSize = {pw, ph};
    if (!_accelerated && _renderer) {
        // The cast holds because Open stores a SoftwareRenderer whenever _accelerated stays false.
        auto* sw = static_cast<SoftwareRenderer*>(_renderer.get());
        if (sw->OutputSize() != _pixelSize) sw->Resize(pw, ph);
    }
}

void Window::SyncSize() {
    if (!_window) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(_window, &w, &h);
    if (_sdlRenderer) SDL_GetRendererOutputSize(_sdlRenderer, &pw, &ph);
    // Comparing both sizes also catches a change of pixel density that leaves the window size as
    // it was.
    if (Size2i{w, h} != _size || Size2i{pw, ph} != _pixelSize) OnResized(w, h);
}

Renderer& Window::renderer() { return *_renderer; }

uint32_t Window::id() const { return _window ? SDL_GetWindowID(_window) : 0; }

void Window::SetTitle(const std::string& title) {
    if (_window) SDL_SetWindowTitle(_window, title.c_str());
}

void Window::SetFullscreen(bool fullscreen) {
    if (_window) SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::IsFullscreen() const {
    // The desktop flag includes the bit of SDL_WINDOW_FULLSCREEN, so the whole mask is compared;
    // testing for non-zero would also accept exclusive fullscreen.
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

std::string Window::VideoDriver() {
    const char* name = SDL_GetCurrentVideoDriver();
    // SDL returns null while video is not initialised, and a std::string must not be built from
    // null.
    return name ? name : "";
}

void Window::PresentSoftware(const SoftwareRenderer& frame) {
    Size2i s = frame.OutputSize();
    // The texture is reused from frame to frame and replaced only when the frame size changes.
    if (!_frameTexture || _frameTextureSize != s) {
        if (_frameTexture) SDL_DestroyTexture(_frameTexture);
        _frameTexture =
            SDL_CreateTexture(_sdlRenderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, s.width, s.height);
        _frameTextureSize = s;
        // Skips this frame; the null pointer makes the next one try again.
        if (!_frameTexture) return;
    }
    // The frame is opaque, so its premultiplied pixels are also its straight ones.
    SDL_UpdateTexture(_frameTexture, nullptr, frame.pixels().data(), s.width * 4);
    SDL_RenderCopy(_sdlRenderer, _frameTexture, nullptr, nullptr);
    SDL_RenderPresent(_sdlRenderer);
}

}  // namespace Engine
