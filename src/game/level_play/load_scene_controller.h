#pragma once
// The game's scene switches: the menu, or a level by number ("Level 7"). Loads happen at the end of the
// current frame and replace the whole scene. A level that does not exist yet is never loaded: the menu says
// more levels are coming.
#include <functional>
#include <string>

namespace GamePlay {

class LoadSceneController {
public:
    static constexpr const char* MENU_SCENE = "Menu";
    static constexpr const char* MORE_LEVELS_TITLE = "MORE LEVELS SOON";
    static constexpr const char* MORE_LEVELS_TEXT = "You have rolled through every level. New ones are on the way!";
    // Tells the player that no more levels exist yet (title, text); set by the menu's popup registry while
    // it lives. Without one, the menu is loaded instead, where the player is told.
    using MoreLevelsNotice = std::function<void(const std::string& title, const std::string& text)>;
    static void SetMoreLevelsNotice(MoreLevelsNotice notice);

    static void LoadMenu();
    static void LoadLevel(int level);
    // "Level " + the number in decimal, without leading zeros.
    static std::string LevelSceneName(int level);
};

}  // namespace GamePlay
