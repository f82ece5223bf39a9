#pragma once
// Drawable: a component that draws itself in the world. The render phase collects the active ones, sorts them
// back to front by sorting layer, then sortingOrder, then creation order, skips those whose bounds miss the
// view, and calls Draw with the renderer's transform mapping world units to pixels (a y-up space). Other
// modules (skeletal animation, effects) derive their own drawables from it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace Engine {

class Renderer;
class Camera;

class Drawable : public Component {
public:
    Drawable();
    ~Drawable() override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    virtual void Draw(Renderer& renderer, const Camera& camera) = 0;
    // The world-space box the drawing fits in; false when unknown (then it is always drawn).
    virtual bool WorldBounds(Rect& out) const;

    int sortingLayerIndex() const;
    uint64_t creationSerial() const { return _serial; }

    // Active and enabled drawables, back to front.
    static std::vector<Drawable*> CollectSorted();
    static size_t LiveCount();

    // Registers the fields every drawable has; derived registrations call it with their builder.
    template <class Builder>
    static void RegisterDrawableFields(Builder& r) {
        r.Field("sortingLayer", &Drawable::sortingLayerName).Field("sortingOrder", &Drawable::sortingOrder);
    }

protected:
    // Bounding box of a local rectangle placed by m.
    static Rect BoundsOf(const Affine2D& m, Rect local);

private:
    uint64_t _serial;
    mutable int _layerIndex = 0;
    mutable uint64_t _layerVersion = 0;
    mutable std::string _layerName;
};

}  // namespace Engine
