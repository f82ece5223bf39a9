#pragma once
// RectMask: clips everything below it (drawing and pointer hits) to its rectangle — scroll views, reveal
// effects. The clip is the rectangle's screen bounding box, so rotated masks clip to their bounds.
#include "engine/ui/ui_behaviour.h"

namespace Engine {

class RectMask : public UIBehaviour {
public:
    std::string TypeName() const override;
};

}  // namespace Engine
