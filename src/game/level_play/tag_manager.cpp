/*
 * Both functions read PlayerTag, so a tag added there is offered to relays and also counts as a
 * ball.
 */
#include "game/level_play/tag_manager.h"

#include <algorithm>

namespace GamePlay {

std::vector<std::string> TagManager::GetAllTagHandle() {
    std::vector<std::string> tags = PlayerTag;
    tags.insert(tags.end(), {MAGNET, ENEMY, BOX, WATER, GROUND_AND_PLATFORM});
    return tags;
}

bool TagManager::IsPlayerTag(const std::string& tag) {
    return std::find(PlayerTag.begin(), PlayerTag.end(), tag) != PlayerTag.end();
}

}  // namespace GamePlay
