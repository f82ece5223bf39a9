#include "engine/ui/layout_record.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

namespace {

struct CanvasScaling {
    CanvasScaleMode mode;
    Vec2 reference;
    float match;
    float constant;
    bool operator==(const CanvasScaling&) const = default;
};

CanvasScaling ScalingOf(const Canvas& c) {
    return {c.scaleMode, c.referenceResolution, c.matchWidthOrHeight, c.constantScaleFactor};
}

struct Record {
    bool valid = false;
    bool recording = false;
    uint64_t treeVersion = 0;
    uint64_t invalidations = 0;
    uint64_t invalidationsSeen = 0;
    Size2i screen{};
    std::vector<std::pair<const RectTransform*, RectTransform::LayoutState>> elements;
    std::vector<std::pair<const Canvas*, CanvasScaling>> canvases;
    uint64_t passes = 0;
};

Record& R() {
    static Record r;
    return r;
}

}  // namespace

bool LayoutRecord::Current() {
    const Record& r = R();
    if (!r.valid || r.recording) return false;
    // The tree version first: while it holds, every element and canvas noted is still alive.
    if (r.treeVersion != GameObject::TreeVersion() || r.invalidationsSeen != r.invalidations) return false;
    const Size2i screen = Graphics::ScreenSize();
    if (screen.width != r.screen.width || screen.height != r.screen.height) return false;
    for (const auto& [canvas, scaling] : r.canvases) {
        if (!(ScalingOf(*canvas) == scaling)) return false;
    }
    for (const auto& [element, state] : r.elements) {
        if (!(element->layoutState() == state)) return false;
    }
    return true;
}

void LayoutRecord::Begin() {
    Record& r = R();
    r.valid = false;
    r.recording = true;
    r.elements.clear();
    r.canvases.clear();
    // Taken before the pass: a change made while it runs counts as unseen, and the next check lays out again.
    r.treeVersion = GameObject::TreeVersion();
    r.invalidationsSeen = r.invalidations;
    r.screen = Graphics::ScreenSize();
}

void LayoutRecord::End() {
    Record& r = R();
    if (!r.recording) return;
    r.recording = false;
    // The states are read once the whole pass has run; an element placed twice (as an ancestor of a nested
    // canvas, then in its tree) is kept once.
    auto byElement = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::sort(r.elements.begin(), r.elements.end(), byElement);
    r.elements.erase(std::unique(r.elements.begin(), r.elements.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
                     r.elements.end());
    for (auto& [element, state] : r.elements) state = element->layoutState();
    for (auto& [canvas, scaling] : r.canvases) scaling = ScalingOf(*canvas);
    r.valid = true;
    ++r.passes;
}

void LayoutRecord::Note(const RectTransform& element) {
    Record& r = R();
    if (r.recording) r.elements.push_back({&element, {}});
}

void LayoutRecord::Note(const Canvas& rootCanvas) {
    Record& r = R();
    if (r.recording) r.canvases.push_back({&rootCanvas, {}});
}

void LayoutRecord::Invalidate() {
    Record& r = R();
    ++r.invalidations;
    r.valid = false;
}

uint64_t LayoutRecord::PassCount() { return R().passes; }

}  // namespace Engine
