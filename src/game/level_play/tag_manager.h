#pragma once
// TagManager: the tag vocabulary of the game — the two ball tags and the tags level objects filter their
// contacts by.
#include <string>
#include <vector>

namespace GamePlay {

class TagManager {
public:
    static inline const std::string RED = "Red";
    static inline const std::string BLUE = "Blue";
    static inline const std::string MAGNET = "Magnet";
    static inline const std::string ENEMY = "Enemy";
    static inline const std::string BOX = "Box";
    static inline const std::string WATER = "Water";
    static inline const std::string GROUND_AND_PLATFORM = "Ground&Platform";

    // The tags of the two balls, red first: an object whose tag is listed here is a ball.
    static inline const std::vector<std::string> PlayerTag = {RED, BLUE};
    // Reserved for the camera animation object; nothing reacts to it.
    static inline const std::string CameraAnim = "camera";

    // A new list of every tag a relay can react to: the ball tags, then Magnet, Enemy, Box, Water and
    // Ground&Platform.
    static std::vector<std::string> GetAllTagHandle();
    static bool IsPlayerTag(const std::string& tag);
};

}  // namespace GamePlay
