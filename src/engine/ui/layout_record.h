#pragma once
// LayoutRecord: what the last UI layout pass read and wrote — every element it placed (its fields, its
// Transform's position and its own bookkeeping), each root canvas's scaling settings, the screen size and
// the object tree's version. While none of it has changed, running the pass again would change nothing,
// so the frame's passes (input routing, focus, drawing) skip it. Nothing is trusted on a flag: every check
// compares the values themselves, so an element moved by any route is laid out again.
#include <cstdint>

namespace Engine {

class Canvas;
class RectTransform;

class LayoutRecord {
public:
    // True when the last complete pass is still current.
    static bool Current();
    // A pass starts (the old record is dropped) / has finished (the record becomes current).
    static void Begin();
    static void End();
    // Called by the pass for each element it placed and each root canvas whose size it used.
    static void Note(const RectTransform& element);
    static void Note(const Canvas& rootCanvas);
    // Something the record does not hold changed (a canvas switched on or off, an element went away).
    static void Invalidate();

    // Complete passes run so far (for tests and the benchmarks).
    static uint64_t PassCount();
};

}  // namespace Engine
