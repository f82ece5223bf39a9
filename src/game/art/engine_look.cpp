// The engine draws its particles and default controls with plain shapes of its own; the game gives them its
// art instead.
#include "engine/render/particle_emitter.h"
#include "engine/ui/default_controls.h"
#include "game/art/game_sprites.h"

namespace GameArt {

void UseGameSpritesInEngine() {
    using Engine::ParticleEmitter;
    using Engine::ParticleShape;
    ParticleEmitter::SetShapeSprite(ParticleShape::Circle, "particle_dot");
    ParticleEmitter::SetShapeSprite(ParticleShape::Spark, "spark");
    ParticleEmitter::SetShapeSprite(ParticleShape::Star, "star");
    ParticleEmitter::SetShapeSprite(ParticleShape::Confetti, "confetti");

    Engine::DefaultControls::Skin skin;
    skin.panel = "panel";
    skin.banner = "ui_ribbon";
    skin.button = "button";
    skin.roundButton = "button_round";
    Engine::DefaultControls::SetSkin(skin);
}

}  // namespace GameArt
