#pragma once
// FadeImg: fades a full-screen image in or out in real time, for scene content that covers or uncovers
// the screen.
#include "engine/content/component_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class Image;
}

namespace GamePlay {

class FadeImg : public Engine::Component {
public:
    Engine::Ref<Engine::Image> image;

    // Stops any fade of the image, then fades its alpha to 1 / to 0 over duration seconds, linear, real time.
    void FadeIn(float duration);
    void FadeOut(float duration);

    std::string TypeName() const override { return "FadeImg"; }

private:
    void FadeTo(float alpha, float duration);
};

}  // namespace GamePlay
