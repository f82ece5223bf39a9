/*
 * Registers Ground for content with the inherited fields of ObjectCollision.
 */
#include "game/level_objects/ground.h"

TWINROLL_COMPONENT(GamePlay::Ground, "Ground") { GamePlay::ObjectCollision::RegisterFields(r); }
