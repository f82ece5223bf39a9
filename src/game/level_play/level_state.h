#pragma once
// The level's state machine: the states a level goes through, the events that move it, and the one table
// that says what each event does in each state. GamePlayController keeps the machine and carries out the
// effects; GameState, the four values the rest of the game reads, is derived from the state.
#include <cstdint>
#include <optional>

namespace GamePlay {

// What other code reads of the level: None until the first frame, Playing while the player steers, Pause
// while play is held (for whatever reason), End once the level is won, lost or being left.
enum class GameState : int32_t { None = 0, Playing = 1, Pause = 2, End = 3 };

enum class LevelState : int32_t {
    Starting,       // loaded, before its first frame
    Playing,        // the player steers the ball under control
    LookingAround,  // the camera stick is held: the balls stand, the camera roams
    Paused,         // the pause popup is up; time, tweens and routines stand still
    Cinematic,      // a level cinematic shows something; play and time stand still
    Dying,          // a ball died: the wait before its life is spent
    Reviving,       // the life is spent: the ball comes back at its checkpoint
    Winning,        // both balls are home: the short wait before the celebration
    Won,            // the win is stored and the scene is being left
    Losing,         // a death found no life left: the lose jingle plays
    Lost,           // the lose popup is up; time stands still
    Leaving,        // restart, home or skip: another scene replaces this one
};
inline constexpr int LEVEL_STATE_COUNT = 12;

enum class LevelEvent : int32_t {
    Start,            // the first frame
    Pause,            // the pause button, P or the back key
    Resume,           // the pause popup closes
    LookAroundStart,  // the camera stick is pressed
    LookAroundEnd,    // ... and let go
    CinematicStart,   // a level cinematic begins
    CinematicEnd,     // ... and is over
    Death,            // a ball died
    Revive,           // a dead ball comes back (its life spent, or paid for by the lose popup's ad)
    Revived,          // the revival has finished
    OutOfLives,       // a death found no life left
    LoseShown,        // the lose jingle is over: the lose popup opens
    GatesOpen,        // both balls stand at their open gates
    Win,              // the win outcome (after the short wait, or forced)
    Home,             // leave for the menu
    Restart,          // play this level again
    Skip,             // the pause popup's skip for an ad
};
inline constexpr int LEVEL_EVENT_COUNT = 17;

const char* LevelStateName(LevelState state);
const char* LevelEventName(LevelEvent event);

GameState ToGameState(LevelState state);
// The states in which time, tweens and routines stand still (the level's logical pause).
bool HoldsTime(LevelState state);

// One cell of the table.
struct LevelTransition {
    enum class Kind : uint8_t {
        Refused,  // the event changes nothing and its effects do not happen
        Stay,     // accepted; the state stays as it is
        To,       // accepted; the state becomes `to`
        Back,     // accepted; the state becomes the one the pause interrupted
        Behind,   // accepted while paused: the pause stays, and the state it interrupted moves by its own row
    };
    Kind kind = Kind::Refused;
    LevelState to = LevelState::Starting;
};

class LevelStateMachine {
public:
    // `behindPause` is the state a pause interrupted, when the machine starts paused.
    explicit LevelStateMachine(LevelState start = LevelState::Starting, LevelState behindPause = LevelState::Playing)
        : _state(start), _behindPause(behindPause) {}

    LevelState state() const { return _state; }
    // While Paused: the state the resume goes back to.
    LevelState behindPause() const { return _behindPause; }
    GameState gameState() const { return ToGameState(_state); }

    // Moves by the table; the state after the event, or nothing when it is refused.
    std::optional<LevelState> Fire(LevelEvent event);
    // Puts the machine in a state without an event (tests and set-ups).
    void Force(LevelState state, LevelState behindPause = LevelState::Playing) {
        _state = state;
        _behindPause = behindPause;
    }

    // The table itself.
    static LevelTransition Rule(LevelState state, LevelEvent event);

private:
    LevelState _state;
    LevelState _behindPause;
};

}  // namespace GamePlay
