/*
 * Registers the component with no fields, so the builder goes unused.
 */
#include "game/level_objects/balance_platform.h"

TWINROLL_COMPONENT(GamePlay::BalancePlatform, "BalancePlatform") { (void)r; }
