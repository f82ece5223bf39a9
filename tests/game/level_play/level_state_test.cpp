// The level's state machine: every (state, event) pair against the grid below (the pause once for each
// state it can interrupt), and the GameState each state reads as.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/level_play/level_state.h"

namespace {

using GamePlay::GameState;
using GamePlay::LevelEvent;
using GamePlay::LevelState;
using GamePlay::LevelStateMachine;

// Short names for the grid; "--" is refused, "==" accepted without a change of state, "Pa>Xx" stays paused
// with Xx now behind the pause (what the resume goes back to).
const std::map<std::string, LevelState> CODES = {
    {"St", LevelState::Starting}, {"Pl", LevelState::Playing}, {"Lk", LevelState::LookingAround},
    {"Pa", LevelState::Paused},   {"Ci", LevelState::Cinematic}, {"Dy", LevelState::Dying},
    {"Rv", LevelState::Reviving}, {"Wg", LevelState::Winning},  {"Wn", LevelState::Won},
    {"Ls", LevelState::Losing},   {"Lt", LevelState::Lost},     {"Lv", LevelState::Leaving},
};

struct Row {
    LevelState state;
    LevelState behind;  // for Paused: the state the pause interrupted
    GameState reads;
    // One cell per event, in the order of LevelEvent:
    //   Start Pause Resume LookStart LookEnd CineStart CineEnd Death Revive Revived OutOfLives LoseShown
    //   GatesOpen Win Home Restart Skip
    const char* cells;
};

// clang-format off
const Row GRID[] = {
    //                                                                 St Pa Re LS LE CS CE De Rv Rd OL LS GO Wi Ho Re Sk
    {LevelState::Starting,      LevelState::Playing,       GameState::None,    "Pl -- -- -- -- -- -- Dy -- -- -- -- Wg Wn Lv Lv Lv"},
    {LevelState::Playing,       LevelState::Playing,       GameState::Playing, "-- Pa -- Lk -- Ci -- Dy Rv -- -- -- Wg Wn Lv Lv Lv"},
    {LevelState::LookingAround, LevelState::Playing,       GameState::Pause,   "-- Pa -- -- Pl Ci -- Dy Rv -- -- -- Wg Wn Lv Lv Lv"},
    {LevelState::Paused,        LevelState::Playing,       GameState::Pause,   "-- -- Pl Pa>Lk -- Pa>Ci -- Pa>Dy Pa>Rv -- Ls -- Wg Wn Lv Lv Lv"},
    {LevelState::Paused,        LevelState::LookingAround, GameState::Pause,   "-- -- Lk -- Pa>Pl Pa>Ci -- Pa>Dy Pa>Rv -- Ls -- Wg Wn Lv Lv Lv"},
    {LevelState::Paused,        LevelState::Cinematic,     GameState::Pause,   "-- -- Ci -- -- -- Pa>Pl Pa>Dy -- -- Ls -- Wg Wn Lv Lv Lv"},
    {LevelState::Paused,        LevelState::Dying,         GameState::Pause,   "-- -- Dy -- -- -- -- Pa>Dy Pa>Rv Pa>Dy Ls -- Wg Wn Lv Lv Lv"},
    {LevelState::Paused,        LevelState::Reviving,      GameState::Pause,   "-- -- Rv -- -- -- -- Pa>Dy Pa>Rv Pa>Pl Ls -- Wg Wn Lv Lv Lv"},
    {LevelState::Cinematic,     LevelState::Playing,       GameState::Pause,   "-- Pa -- -- -- -- Pl Dy -- -- -- -- Wg Wn Lv Lv Lv"},
    {LevelState::Dying,         LevelState::Playing,       GameState::Pause,   "-- Pa -- -- -- -- -- == Rv == Ls -- Wg Wn Lv Lv Lv"},
    {LevelState::Reviving,      LevelState::Playing,       GameState::Pause,   "-- Pa -- -- -- -- -- Dy == Pl Ls -- Wg Wn Lv Lv Lv"},
    {LevelState::Winning,       LevelState::Playing,       GameState::End,     "-- -- -- -- -- -- -- -- -- -- -- -- -- Wn Lv Lv Lv"},
    {LevelState::Won,           LevelState::Playing,       GameState::End,     "-- -- -- -- -- -- -- -- -- -- -- -- -- -- Lv Lv Lv"},
    {LevelState::Losing,        LevelState::Playing,       GameState::Pause,   "-- -- -- -- -- -- -- -- Rv -- -- Lt -- Wn Lv Lv Lv"},
    {LevelState::Lost,          LevelState::Playing,       GameState::End,     "-- -- -- -- -- -- -- -- Rv -- -- -- -- Wn Lv Lv Lv"},
    {LevelState::Leaving,       LevelState::Playing,       GameState::End,     "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --"},
};
// clang-format on

std::vector<std::string> Cells(const char* row) {
    std::istringstream in(row);
    std::vector<std::string> cells;
    for (std::string cell; in >> cell;) cells.push_back(cell);
    return cells;
}

TEST(LevelStateMachine, EveryEventInEveryStateGoesWhereTheGridSays) {
    std::set<LevelState> listed;
    for (const Row& row : GRID) {
        listed.insert(row.state);
        const std::vector<std::string> cells = Cells(row.cells);
        ASSERT_EQ(cells.size(), static_cast<size_t>(GamePlay::LEVEL_EVENT_COUNT)) << LevelStateName(row.state);
        for (int e = 0; e < GamePlay::LEVEL_EVENT_COUNT; ++e) {
            const auto event = static_cast<LevelEvent>(e);
            LevelStateMachine machine(row.state, row.behind);
            const auto next = machine.Fire(event);
            std::string where = std::string(LevelStateName(row.state)) + " + " + LevelEventName(event);
            if (row.state == LevelState::Paused) where += std::string(" (paused from ") + LevelStateName(row.behind) + ")";
            const std::string& cell = cells[e];
            if (cell == "--") {
                EXPECT_FALSE(next.has_value()) << where << " is refused";
                EXPECT_EQ(machine.state(), row.state) << where;
                EXPECT_EQ(machine.behindPause(), row.behind) << where;
                continue;
            }
            ASSERT_TRUE(next.has_value()) << where << " is accepted";
            EXPECT_EQ(*next, machine.state()) << where;
            if (cell == "==") {
                EXPECT_EQ(machine.state(), row.state) << where;
            } else if (cell.size() == 5 && cell.substr(0, 3) == "Pa>") {
                ASSERT_TRUE(CODES.count(cell.substr(3))) << "unknown cell " << cell;
                EXPECT_EQ(machine.state(), LevelState::Paused) << where;
                EXPECT_EQ(machine.behindPause(), CODES.at(cell.substr(3))) << where << ": what the resume finds";
            } else {
                ASSERT_TRUE(CODES.count(cell)) << "unknown cell " << cell;
                EXPECT_EQ(machine.state(), CODES.at(cell)) << where;
                // A pause remembers what it interrupted.
                if (machine.state() == LevelState::Paused) {
                    EXPECT_EQ(machine.behindPause(), row.state) << where;
                }
            }
        }
    }
    EXPECT_EQ(listed.size(), static_cast<size_t>(GamePlay::LEVEL_STATE_COUNT)) << "every state has a row";
}

TEST(LevelStateMachine, EachStateReadsAsItsGameState) {
    for (const Row& row : GRID) EXPECT_EQ(GamePlay::ToGameState(row.state), row.reads) << LevelStateName(row.state);
}

}  // namespace
