#include "game/services/notification_texts.h"

// The texts are UTF-8 with their emoji as the player sees them; some emoji carry the invisible variation
// selector U+FE0F, and both titles end with a space.
namespace Notification {

const std::string PLAY_TITLE = "";
const std::array<std::string, 3> PLAY_BODIES = {
    "🌭🍕 More and more level are coming. Have you beat'em all? 🍔🍟",
    "🔥 You win so much level yesterday! How many can you beat today? 🔥",
    "🏆️🥁 We are missing you! Come back with us! ️🎵️🍒",
};

const std::string FREE_SPIN_TITLE = "Free Spin await! 🎁 ";
const std::array<std::string, 3> FREE_SPIN_BODIES = {
    "🎁 You got 1 free lucky spin. Try it now 🎉",
    "💘️ Free spin available now. Roll and receive special reward!🎊️🎶",
    "☀ Today is a beautiful day, Chef has just sent you a lucky spin, take a chance to check it out ️🎈",
};

const std::string DAILY_GIFT_TITLE = "Gift await! 🎁 ";
const std::array<std::string, 3> DAILY_GIFT_BODIES = {
    "🎁 Come grab your HUGE daily prize! You've earned it! 🎉",
    "💘️ Did you receive the gift today? 🎊️🎶",
    "☀️ Today is a beautiful day, Chef has just sent you a special gift, take a chance to check it out ️🎈",
};

}  // namespace Notification
