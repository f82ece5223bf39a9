#include "game/level_play/level_state.h"

#include <array>
#include <vector>

namespace GamePlay {

namespace {

using S = LevelState;
using E = LevelEvent;
using Kind = LevelTransition::Kind;

struct Row {
    E event;
    LevelTransition transition;
};

constexpr LevelTransition To(S state) { return {Kind::To, state}; }
constexpr LevelTransition STAY{Kind::Stay, S::Starting};
constexpr LevelTransition BACK{Kind::Back, S::Starting};
constexpr LevelTransition BEHIND{Kind::Behind, S::Starting};

using Rows = std::vector<Row>;

Rows operator+(Rows rows, const Rows& more) {
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

using Table = std::array<std::array<LevelTransition, LEVEL_EVENT_COUNT>, LEVEL_STATE_COUNT>;

// Every event not listed for a state is refused there.
Table BuildTable() {
    // Events that leave the level for another scene; accepted until the level is already being left.
    const Rows LEAVING = {{E::Home, To(S::Leaving)}, {E::Restart, To(S::Leaving)}, {E::Skip, To(S::Leaving)}};
    // ... and the forced win, accepted until the win is stored.
    const Rows UNTIL_WON = Rows{{E::Win, To(S::Won)}} + LEAVING;
    // ... and both balls at their open gates, accepted until they are home or the level is lost.
    const Rows UNTIL_HOME = Rows{{E::GatesOpen, To(S::Winning)}} + UNTIL_WON;
    // While the player steers (or looks around): pausing, a cinematic, a death, a revival.
    const Rows STEERING = {{E::Pause, To(S::Paused)},
                           {E::CinematicStart, To(S::Cinematic)},
                           {E::Death, To(S::Dying)},
                           {E::Revive, To(S::Reviving)}};

    Table table{};
    auto state = [&table](S s, const Rows& rows) {
        for (const Row& row : rows) table[static_cast<int>(s)][static_cast<int>(row.event)] = row.transition;
    };
    state(S::Starting, Rows{{E::Start, To(S::Playing)}, {E::Death, To(S::Dying)}} + UNTIL_HOME);
    state(S::Playing, Rows{{E::LookAroundStart, To(S::LookingAround)}} + STEERING + UNTIL_HOME);
    // Only the play the stick held comes back when it is let go; a cinematic overtakes it.
    state(S::LookingAround, Rows{{E::LookAroundEnd, To(S::Playing)}} + STEERING + UNTIL_HOME);
    // The resume goes back to what the pause interrupted (a death wait stays a death wait). Under the pause
    // popup nothing moves; what happens all the same (a cinematic ending in real time, a stick let go) moves
    // the interrupted state instead, and the resume finds it there. A restart that finds no life for the
    // death it interrupted is the loss.
    state(S::Paused, Rows{{E::Resume, BACK},
                          {E::LookAroundStart, BEHIND},
                          {E::LookAroundEnd, BEHIND},
                          {E::CinematicStart, BEHIND},
                          {E::CinematicEnd, BEHIND},
                          {E::Death, BEHIND},
                          {E::Revive, BEHIND},
                          {E::Revived, BEHIND},
                          {E::OutOfLives, To(S::Losing)}} +
                         UNTIL_HOME);
    state(S::Cinematic, Rows{{E::Pause, To(S::Paused)}, {E::CinematicEnd, To(S::Playing)}, {E::Death, To(S::Dying)}} +
                            UNTIL_HOME);
    // A dead ball is never handed back by a look-around, a cinematic or a resume: only its revival does.
    state(S::Dying, Rows{{E::Pause, To(S::Paused)},
                         {E::Death, STAY},
                         {E::Revive, To(S::Reviving)},
                         {E::Revived, STAY},  // another ball is back; this one still lies dead
                         {E::OutOfLives, To(S::Losing)}} +
                        UNTIL_HOME);
    state(S::Reviving, Rows{{E::Pause, To(S::Paused)},
                            {E::Death, To(S::Dying)},
                            {E::Revive, STAY},
                            {E::Revived, To(S::Playing)},
                            {E::OutOfLives, To(S::Losing)}} +
                           UNTIL_HOME);
    // Once both balls are home a ball lost costs nothing and play is not handed back.
    state(S::Winning, UNTIL_WON);
    state(S::Won, LEAVING);
    // The loss owns the screen: no pause; only the lose popup's paid revive or leaving gets out.
    state(S::Losing, Rows{{E::Revive, To(S::Reviving)}, {E::LoseShown, To(S::Lost)}} + UNTIL_WON);
    state(S::Lost, Rows{{E::Revive, To(S::Reviving)}} + UNTIL_WON);
    state(S::Leaving, {});
    return table;
}

}  // namespace

const char* LevelStateName(LevelState state) {
    switch (state) {
        case S::Starting: return "Starting";
        case S::Playing: return "Playing";
        case S::LookingAround: return "LookingAround";
        case S::Paused: return "Paused";
        case S::Cinematic: return "Cinematic";
        case S::Dying: return "Dying";
        case S::Reviving: return "Reviving";
        case S::Winning: return "Winning";
        case S::Won: return "Won";
        case S::Losing: return "Losing";
        case S::Lost: return "Lost";
        case S::Leaving: return "Leaving";
    }
    return "?";
}

const char* LevelEventName(LevelEvent event) {
    switch (event) {
        case E::Start: return "Start";
        case E::Pause: return "Pause";
        case E::Resume: return "Resume";
        case E::LookAroundStart: return "LookAroundStart";
        case E::LookAroundEnd: return "LookAroundEnd";
        case E::CinematicStart: return "CinematicStart";
        case E::CinematicEnd: return "CinematicEnd";
        case E::Death: return "Death";
        case E::Revive: return "Revive";
        case E::Revived: return "Revived";
        case E::OutOfLives: return "OutOfLives";
        case E::LoseShown: return "LoseShown";
        case E::GatesOpen: return "GatesOpen";
        case E::Win: return "Win";
        case E::Home: return "Home";
        case E::Restart: return "Restart";
        case E::Skip: return "Skip";
    }
    return "?";
}

GameState ToGameState(LevelState state) {
    switch (state) {
        case S::Starting: return GameState::None;
        case S::Playing: return GameState::Playing;
        case S::LookingAround:
        case S::Paused:
        case S::Cinematic:
        case S::Dying:
        case S::Reviving:
        case S::Losing: return GameState::Pause;
        case S::Winning:
        case S::Won:
        case S::Lost:
        case S::Leaving: return GameState::End;
    }
    return GameState::None;
}

bool HoldsTime(LevelState state) { return state == S::Paused || state == S::Cinematic || state == S::Lost; }

LevelTransition LevelStateMachine::Rule(LevelState state, LevelEvent event) {
    static const Table TABLE = BuildTable();
    return TABLE[static_cast<int>(state)][static_cast<int>(event)];
}

std::optional<LevelState> LevelStateMachine::Fire(LevelEvent event) {
    const LevelTransition t = Rule(_state, event);
    switch (t.kind) {
        case Kind::Refused: return std::nullopt;
        case Kind::Stay: return _state;
        case Kind::To:
            if (t.to == S::Paused && _state != S::Paused) _behindPause = _state;
            _state = t.to;
            return _state;
        case Kind::Back: _state = _behindPause; return _state;
        case Kind::Behind: {
            const LevelTransition inner = Rule(_behindPause, event);
            if (inner.kind == Kind::Refused) return std::nullopt;
            if (inner.kind == Kind::To) _behindPause = inner.to;
            return _state;
        }
    }
    return std::nullopt;
}

}  // namespace GamePlay
