/*
 * Registers the mask under its content name, with no fields.
 */
#include "engine/ui/rect_mask.h"

#include "engine/content/component_registry.h"

namespace Engine {

std::string RectMask::TypeName() const { return "RectMask"; }

TWINROLL_COMPONENT(RectMask, "RectMask") {}

}  // namespace Engine
