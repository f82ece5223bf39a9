/*
 * Keeps one process-wide output (a window, an offscreen image or none) and draws each frame
 * through it. Init chooses the output and hooks RenderFrame into the application's Render phase;
 * RenderFrame, SaveScreenshot and DrawFrame all end in DrawContents, which paints the main
 * camera's drawables and then the overlays. The functions share the single State behind S(), and
 * Output() decides which renderer is live. Screenshots read the pixels back between BeginFrame and
 * EndFrame, and SavePng turns them into a file.
 */
#include "engine/render/graphics.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/line_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/renderer.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/software_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/render/window.h"

namespace Engine {

// Scene files create these components by name. Naming their type information here links their object files
// (and with them the content registrations) into every program that draws, even one whose code never
// mentions them.
extern const std::type_info* const RENDER_COMPONENT_TYPES[];
// A const array at namespace scope would have internal linkage; the extern declaration above gives
// it external linkage, so it is kept although nothing here reads it.
const std::type_info* const RENDER_COMPONENT_TYPES[] = {&typeid(Camera),         &typeid(SpriteRenderer),
                                                        &typeid(ShapeRenderer),  &typeid(LineRenderer),
                                                        &typeid(ParticleEmitter), &typeid(TextRenderer)};

namespace {

// seq is fixed when the overlay is added and SetOverlayOrder leaves it alone, so overlays moved to
// an equal order still draw in the order they were added.
struct Overlay {
    int id, order;
    uint64_t seq;
    std::function<void(Renderer&)> draw;
};

struct Shot {
    std::string path;
    int64_t frame;
};

// After Init at most one of window and offscreen is set: both are reset first, and the image is
// made only if the mode is, or has fallen back to, Offscreen.
struct State {
    bool initialized = false;
    GraphicsMode mode = GraphicsMode::Null();
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> offscreen;
    NullRenderer null;
    // 0 means the Render phase is not installed; Init and Shutdown both test for it.
    int phaseHandler = 0;
    std::vector<Overlay> overlays;
    // Shutdown does not rewind this counter, so an id kept from before a Shutdown does not match
    // an overlay added later.
    int nextOverlay = 1;
    uint64_t overlaySeq = 0;
    std::vector<Shot> shots;
    Event<const std::string&, bool> shotTaken;
    RenderStats lastStats;
};

// Built on the first call, so other static initialisers can use it whatever order they run in.
State& S() {
    static State s;
    return s;
}

// Returns null when nothing draws, and each caller picks its own substitute: renderer() gives the
// null renderer, RenderFrame and SaveScreenshot a temporary image.
Renderer* Output() {
    auto& s = S();
    if (s.window) return &s.window->renderer();
    if (s.offscreen) return s.offscreen.get();
    return nullptr;
}

// Touching edges count as overlap: a box spanning x 0 to 2 overlaps one starting at 2. Flat boxes,
// such as those of a zero-width object, are therefore not culled inside the view.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

// Without a main camera the world is skipped, but the overlays are still drawn.
void DrawWorldAndOverlays(Renderer& r) {
    Size2i size = r.OutputSize();
    Camera* cam = Camera::main();
    RenderStats& stats = r.mutableStats();
    if (cam) {
        r.PushAbsoluteTransform(cam->WorldToScreenMatrix(size), true);
        Rect view = cam->ViewRect(size);
        for (Drawable* d : Drawable::CollectSorted()) {
            Rect b;
            // A drawable whose WorldBounds returns false has no known extent and is drawn without
            // a culling test.
            if (d->WorldBounds(b) && !Overlaps(b, view)) {
                ++stats.culled;
                continue;
            }
            d->Draw(r, *cam);
            ++stats.drawables;
        }
        r.PopTransform();
    }
    auto overlays = S().overlays;  // a callback may add or remove overlays
    std::stable_sort(overlays.begin(), overlays.end(), [](const Overlay& a, const Overlay& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
    for (auto& o : overlays) {
        r.PushAbsoluteTransform({}, false);
        o.draw(r);
        r.PopTransform();
    }
}

// The frame is drawn as one static layer: whatever it begins with that the last frame began with too (the
// sky and the hills while a ball rolls, all of it while nothing moves) the backend may show from the pixels it
// kept instead of drawing it again.
void DrawContents(Renderer& r) {
    r.BeginStaticLayer();
    DrawWorldAndOverlays(r);
    r.EndStaticLayer();
}

Color Background() {
    Camera* cam = Camera::main();
    return cam ? cam->backgroundColor : Graphics::DEFAULT_BACKGROUND;
}

// The event fires for failures too, with ok false. A failed read skips SavePng. Listeners run
// inside the frame, since both callers save before EndFrame.
bool SaveFrom(Renderer& r, const std::string& path) {
    std::vector<uint8_t> rgba;
    Size2i size;
    bool ok = r.ReadPixels(rgba, size) && SavePng(path, rgba.data(), size);
    if (ok) spdlog::debug("Screenshot saved to {} ({}x{})", path, size.width, size.height);
    S().shotTaken.Invoke(path, ok);
    return ok;
}

}  // namespace

namespace {

// An SDL stream that appends what is written to a byte vector: the PNG is made in memory, then written with
// a checked write (SDL_image does not notice a full disk when it writes a file itself).
SDL_RWops* OpenMemoryWriter(std::vector<uint8_t>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    // The stream can only be appended to: size and seek report failure with -1, and read returns 0
    // items.
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1);
        const auto* from = static_cast<const uint8_t*>(data);
        out->insert(out->end(), from, from + size * count);
        // SDL expects the number of items written, not bytes; fewer than count would be taken as
        // an error.
        return count;
    };
    // Frees the stream only. The vector belongs to the caller and must outlive the stream.
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

bool SavePng(const std::string& path, const uint8_t* rgba, Size2i size) {
    if (size.empty() || !rgba) {
        spdlog::error("Cannot save screenshot {}: nothing was drawn", path);
        return false;
    }
    std::error_code ec;
    // A bare file name has an empty parent and needs no directory. A failure to create one is not
    // reported here; it shows up below when the file cannot be opened.
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // The surface borrows the caller's pixels without copying, so they must stay alive until
    // SDL_FreeSurface. Rows must be tightly packed: a width of 1280 means 5120 bytes per row.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), size.width, size.height,
                                                              32, size.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        spdlog::error("Cannot save screenshot {}: {}", path, SDL_GetError());
        return false;
    }
    std::vector<uint8_t> png;
    SDL_RWops* writer = OpenMemoryWriter(png);
    // The final 1 hands the writer to SDL_image, which closes and so frees it. A stream that could
    // not be allocated takes the same error path as a failed encode.
    int rc = writer ? IMG_SavePNG_RW(surface, writer, 1) : -1;
    SDL_FreeSurface(surface);
    if (rc != 0) {
        spdlog::error("Cannot save screenshot {}: {}", path, IMG_GetError());
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Closing before the test flushes the buffered bytes, so a disk that fills up at the last
    // moment is still noticed.
    out.close();
    if (!out) {
        spdlog::error("Cannot save screenshot {}: the file cannot be written", path);
        return false;
    }
    return true;
}

// Can be called again to switch modes: the old output is closed first, while overlays, pending
// screenshots and the phase handler carry over.
bool Graphics::Init(const GraphicsMode& mode) {
    auto& s = S();
    s.window.reset();
    s.offscreen.reset();
    s.mode = mode;
    s.null.SetOutputSize({mode.width, mode.height});
    bool ok = true;
    if (mode.kind == GraphicsMode::Kind::Window) {
        WindowOptions o;
        o.width = mode.width;
        o.height = mode.height;
        s.window = Window::Open(o);
        if (!s.window) {
            spdlog::warn("No window: drawing offscreen instead");
            // Changing the stored kind makes the block below create the image, and lets Mode()
            // report what is really in use.
            s.mode.kind = GraphicsMode::Kind::Offscreen;
            ok = false;
        }
    }
    if (s.mode.kind == GraphicsMode::Kind::Offscreen) {
        // Sizes are raised to at least 1, so a mode of 0 by 0 still gets a one-pixel image.
        s.offscreen = std::make_unique<SoftwareRenderer>(std::max(1, mode.width), std::max(1, mode.height));
    }
    if (!s.phaseHandler) s.phaseHandler = Application::AddPhaseHandler(FramePhase::Render, [] { RenderFrame(); });
    s.initialized = true;
    return ok;
}

// The phase handler goes first, then the outputs and everything queued for them. The mode returns
// to Null at its default size, which ScreenSize() then reports.
void Graphics::Shutdown() {
    auto& s = S();
    if (s.phaseHandler) Application::RemovePhaseHandler(s.phaseHandler);
    s.phaseHandler = 0;
    s.window.reset();
    s.offscreen.reset();
    s.overlays.clear();
    s.shots.clear();
    s.shotTaken.RemoveAllListeners();
    s.mode = GraphicsMode::Null();
    s.null.SetOutputSize({s.mode.width, s.mode.height});
    s.initialized = false;
    s.lastStats = {};
}

bool Graphics::IsInitialized() { return S().initialized; }
GraphicsMode::Kind Graphics::Mode() { return S().mode.kind; }

// Callers can draw without checking for an output, as the null renderer ignores the calls.
Renderer& Graphics::renderer() {
    Renderer* r = Output();
    return r ? *r : S().null;
}

Window* Graphics::MainWindow() { return S().window.get(); }

Size2i Graphics::ScreenSize() {
    Renderer* r = Output();
    return r ? r->OutputSize() : Size2i{S().mode.width, S().mode.height};
}

Vec2 Graphics::WindowToScreen(Vec2 p) { return S().window ? S().window->ToPixels(p) : p; }

void Graphics::RequestScreenshot(const std::string& path, int64_t frame) { S().shots.push_back({path, frame}); }
size_t Graphics::PendingScreenshots() { return S().shots.size(); }
Event<const std::string&, bool>& Graphics::screenshotTaken() { return S().shotTaken; }

bool Graphics::SaveScreenshot(const std::string& path) {
    Renderer* out = Output();
    std::unique_ptr<SoftwareRenderer> temp;
    if (!out) {
        temp = std::make_unique<SoftwareRenderer>(S().mode.width, S().mode.height);
        out = temp.get();
    }
    // Drawn into a memory image matching the output, so a window's next frame is unaffected.
    SoftwareRenderer* image = dynamic_cast<SoftwareRenderer*>(out);
    // An offscreen output or the temporary image passes the cast and is drawn into directly; any
    // other backend gets a separate image of the same size.
    std::unique_ptr<SoftwareRenderer> copy;
    if (!image) {
        Size2i size = out->OutputSize();
        copy = std::make_unique<SoftwareRenderer>(size.width, size.height);
        image = copy.get();
    }
    image->BeginFrame(Background());
    DrawContents(*image);
    bool ok = SaveFrom(*image, path);
    image->EndFrame();
    return ok;
}

int Graphics::AddOverlay(int order, std::function<void(Renderer&)> draw) {
    int id = S().nextOverlay++;
    S().overlays.push_back({id, order, S().overlaySeq++, std::move(draw)});
    return id;
}

// An unknown id removes nothing.
void Graphics::RemoveOverlay(int id) {
    auto& o = S().overlays;
    o.erase(std::remove_if(o.begin(), o.end(), [id](const Overlay& e) { return e.id == id; }), o.end());
}

void Graphics::SetOverlayOrder(int id, int order) {
    for (auto& o : S().overlays)
        if (o.id == id) o.order = order;
}

size_t Graphics::OverlayCount() { return S().overlays.size(); }

void Graphics::DrawFrame(Renderer& r) { DrawContents(r); }

const RenderStats& Graphics::LastFrameStats() { return S().lastStats; }

// Due shots leave the queue before drawing, so a failed save is not retried, and a request made by
// a shotTaken listener waits for a later frame.
void Graphics::RenderFrame() {
    auto& s = S();
    int64_t frame = Time::frameCount();
    std::vector<Shot> due;
    for (auto it = s.shots.begin(); it != s.shots.end();) {
        // A frame number already passed counts as due: a request for frame 100 made at frame 120
        // is served by the next RenderFrame instead of waiting forever.
        if (it->frame < 0 || it->frame <= frame) {
            due.push_back(*it);
            it = s.shots.erase(it);
        } else {
            ++it;
        }
    }
    if (s.window) s.window->SyncSize();
    Renderer* out = Output();
    std::unique_ptr<SoftwareRenderer> temp;
    if (!out) {
        // Returning here also leaves lastStats as it was.
        if (due.empty()) return;  // nothing draws: the frame costs nothing
        temp = std::make_unique<SoftwareRenderer>(s.mode.width, s.mode.height);
        out = temp.get();
    }
    out->BeginFrame(Background());
    DrawContents(*out);
    // Every shot due this frame is saved from the same drawing, before EndFrame closes it.
    for (auto& shot : due) SaveFrom(*out, shot.path);
    out->EndFrame();
    s.lastStats = out->lastFrameStats();
}

}  // namespace Engine
