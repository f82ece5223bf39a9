/*
 * Supplies the game's name as a constant string with static lifetime.
 */
namespace Vantor::Utilities {
const char* GameName() { return "Twinroll"; }
}
