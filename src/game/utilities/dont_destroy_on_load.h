#pragma once
// Marks its object (with its children) persistent when it first runs, so it survives every scene load.
#include "engine/core/component.h"

namespace Vantor::Utilities {

class DontDestroyOnLoad : public Engine::Component {
public:
    void Awake() override;
};

}  // namespace Vantor::Utilities
