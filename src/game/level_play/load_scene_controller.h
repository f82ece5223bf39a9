#pragma once
// The game's scene switches: the menu, or a level by number ("Level 7"). Loads happen at the end of the
// current frame and replace the whole scene.
#include <string>

namespace GamePlay {

class LoadSceneController {
public:
    static constexpr const char* MENU_SCENE = "Menu";
    static void LoadMenu();
    static void LoadLevel(int level);
    // "Level " + the number in decimal, without leading zeros.
    static std::string LevelSceneName(int level);
};

}  // namespace GamePlay
