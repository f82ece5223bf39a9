// The level's state machine: every (state, event) pair against the grid below, and the GameState each state
// reads as.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/level_play/level_state.h"

namespace {

using GamePlay::GameState;
using GamePlay::LevelEvent;
using GamePlay::LevelState;
using GamePlay::LevelStateMachine;

// Short names for the grid; "--" is refused, "==" accepted without a change of state.
const std::map<std::string, LevelState> CODES = {
    {"St", LevelState::Starting}, {"Pl", LevelState::Playing}, {"Lk", LevelState::LookingAround},
    {"Pa", LevelState::Paused},   {"Ci", LevelState::Cinematic}, {"Dy", LevelState::Dying},
    {"Rv", LevelState::Reviving}, {"Wg", LevelState::Winning},  {"Wn", LevelState::Won},
    {"Ls", LevelState::Losing},   {"Lt", LevelState::Lost},     {"Lv", LevelState::Leaving},
};

struct Row {
    LevelState state;
    GameState reads;
    // One cell per event, in the order of LevelEvent:
    //   Start Pause Resume LookStart LookEnd CineStart CineEnd Death Revive Revived OutOfLives LoseShown
    //   GatesOpen Win Home Restart Skip
    const char* cells;
};

// clang-format off
const Row GRID[] = {
    //                                           St Pa Re LS LE CS CE De Rv Rd OL LS GO Wi Ho Re Sk
    {LevelState::Starting,      GameState::None,    "Pl -- -- -- -- -- -- Dy -- -- -- -- Wg Wn Lv Lv Lv"},
    {LevelState::Playing,       GameState::Playing, "-- Pa -- Lk -- Ci -- Dy Rv -- -- -- Wg Wn Lv Lv Lv"},
    {LevelState::LookingAround, GameState::Pause,   "-- Pa -- -- Pl Ci -- Dy Rv -- -- -- Wg Wn Lv Lv Lv"},
    {LevelState::Paused,        GameState::Pause,   "-- -- Pl -- -- -- == == == == Ls -- Wg Wn Lv Lv Lv"},
    {LevelState::Cinematic,     GameState::Pause,   "-- Pa -- -- -- -- Pl Dy -- -- -- -- Wg Wn Lv Lv Lv"},
    {LevelState::Dying,         GameState::Pause,   "-- Pa -- -- -- -- -- == Rv Pl Ls -- Wg Wn Lv Lv Lv"},
    {LevelState::Reviving,      GameState::Pause,   "-- Pa -- -- -- -- -- Dy == Pl Ls -- Wg Wn Lv Lv Lv"},
    {LevelState::Winning,       GameState::End,     "-- -- -- -- -- -- -- -- -- -- -- -- -- Wn Lv Lv Lv"},
    {LevelState::Won,           GameState::End,     "-- -- -- -- -- -- -- -- -- -- -- -- -- -- Lv Lv Lv"},
    {LevelState::Losing,        GameState::Pause,   "-- -- -- -- -- -- -- -- Rv -- -- Lt -- Wn Lv Lv Lv"},
    {LevelState::Lost,          GameState::End,     "-- -- -- -- -- -- -- -- Rv -- -- -- -- Wn Lv Lv Lv"},
    {LevelState::Leaving,       GameState::End,     "-- -- -- -- -- -- -- -- -- -- -- -- -- -- -- -- --"},
};
// clang-format on

std::vector<std::string> Cells(const char* row) {
    std::istringstream in(row);
    std::vector<std::string> cells;
    for (std::string cell; in >> cell;) cells.push_back(cell);
    return cells;
}

TEST(LevelStateMachine, EveryEventInEveryStateGoesWhereTheGridSays) {
    ASSERT_EQ(std::size(GRID), static_cast<size_t>(GamePlay::LEVEL_STATE_COUNT));
    for (int s = 0; s < GamePlay::LEVEL_STATE_COUNT; ++s) {
        const Row& row = GRID[s];
        ASSERT_EQ(static_cast<int>(row.state), s) << "the grid lists the states in order";
        const std::vector<std::string> cells = Cells(row.cells);
        ASSERT_EQ(cells.size(), static_cast<size_t>(GamePlay::LEVEL_EVENT_COUNT)) << LevelStateName(row.state);
        for (int e = 0; e < GamePlay::LEVEL_EVENT_COUNT; ++e) {
            const auto event = static_cast<LevelEvent>(e);
            LevelStateMachine machine(row.state);
            const auto next = machine.Fire(event);
            const std::string where = std::string(LevelStateName(row.state)) + " + " + LevelEventName(event);
            if (cells[e] == "--") {
                EXPECT_FALSE(next.has_value()) << where << " is refused";
                EXPECT_EQ(machine.state(), row.state) << where;
            } else if (cells[e] == "==") {
                ASSERT_TRUE(next.has_value()) << where << " is accepted";
                EXPECT_EQ(*next, row.state) << where;
            } else {
                ASSERT_TRUE(CODES.count(cells[e])) << "unknown cell " << cells[e];
                ASSERT_TRUE(next.has_value()) << where << " is accepted";
                EXPECT_EQ(*next, CODES.at(cells[e])) << where;
                EXPECT_EQ(machine.state(), CODES.at(cells[e])) << where;
            }
        }
    }
}

TEST(LevelStateMachine, EachStateReadsAsItsGameState) {
    for (const Row& row : GRID) EXPECT_EQ(GamePlay::ToGameState(row.state), row.reads) << LevelStateName(row.state);
}

}  // namespace
