#pragma once
// The titles and bodies of the game's three reminders (come back and play, free spin, daily gift); each
// reminder takes one of its three bodies at random.
#include <array>
#include <string>

namespace Notification {

extern const std::string PLAY_TITLE;  // empty
extern const std::array<std::string, 3> PLAY_BODIES;
extern const std::string FREE_SPIN_TITLE;
extern const std::array<std::string, 3> FREE_SPIN_BODIES;
extern const std::string DAILY_GIFT_TITLE;
extern const std::array<std::string, 3> DAILY_GIFT_BODIES;

}  // namespace Notification
