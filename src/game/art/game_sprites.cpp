#include "game/art/game_sprites.h"

namespace GameArt {

void RegisterSprites() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterLevelSprites();
    RegisterUiSprites();
    UseGameSpritesInEngine();
}

namespace {
// Like the components, the art registers itself when the game is linked in, so every scene, tool and test
// that runs the game finds it without a call of its own.
const bool registered = (RegisterSprites(), true);
}  // namespace

}  // namespace GameArt
