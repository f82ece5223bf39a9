/*
 * Adds record and grounded checks and the roll to step to the script language. The parse functions
 * run while a script is read and turn a line into a check or step, or reject it with a message;
 * the lambdas and RollStep they return do their work later, during play. Checks look at the record
 * or the ball afresh at every evaluation, so a wait notices changes. The ball comes from one
 * shared provider, and every use goes through HasControlledBallProvider first, which drops a
 * provider whose owner is gone.
 */
#include "game/script/game_script_steps.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/input/key.h"
#include "engine/script/script_controls.h"
#include "engine/script/script_steps.h"
#include "engine/script/script_target.h"
#include "game/characters/character_controller.h"
#include "game/player_data/user_data_controller.h"

namespace GamePlay {

namespace {

using Engine::ScriptCheck;
using Engine::ScriptContext;
using Engine::ScriptDuration;
using Engine::ScriptLine;
using Engine::ScriptStep;
using Engine::StepResult;
using Json = nlohmann::ordered_json;

// An empty weak_ptr also counts as expired, so owned is what tells "registered without an owner"
// from "the owner is gone".
struct BallProvider {
    std::function<Engine::GameObject*()> provider;
    std::weak_ptr<const void> owner;
    bool owned = false;
};

BallProvider& Provider() {
    static BallProvider p;
    return p;
}

std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) out += (i ? ", " : "") + words[i];
    return out;
}

// The target as the script wrote it: 12.5.
std::string Shortest(float x) {
    char buffer[32];
    // to_chars writes the fewest digits that read back as the same float and adds no terminating
    // zero, hence the string is cut at r.ptr.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, r.ptr);
}

// Where the ball is, to the centimetre: 8.31.
std::string FormatX(float x) {
    char buffer[32];
    // snprintf stops at the buffer size, so a huge x gives a shortened text instead of an overrun.
    std::snprintf(buffer, sizeof buffer, "%.2f", double(x));
    return buffer;
}

// ---- Record ----

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        out.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return out;
}

// The value at a dotted path of the record, or nullopt with `got` saying where the path ends.
std::optional<Engine::ScriptValue> RecordValue(const std::vector<std::string>& path, std::string& got) {
    // The whole record is turned into JSON on each call. The local must stay alive for the walk,
    // because at points into it.
    Json json = UserDataModel::UserDataController::GetUserInfo().ToJson();
    const Json* at = &json;
    std::string walked;
    for (const auto& segment : path) {
        if (at->is_object()) {
            // The key is tested first because operator[] on a const JSON object must not be given
            // a missing key.
            if (!at->contains(segment)) {
                got = (walked.empty() ? "the record" : walked) + " without " + segment;
                return std::nullopt;
            }
            at = &(*at)[segment];
        } else if (at->is_array()) {
            // In a list the segment is a zero-based index: with 3 entries, 0 to 2 are accepted and
            // 3 ends the walk with a message.
            int64_t index = -1;
            if (!ScriptLine::ParseWholeNumber(segment, index) || index < 0 || size_t(index) >= at->size()) {
                got = walked + " with " + std::to_string(at->size()) + " entries and no entry " + segment;
                return std::nullopt;
            }
            at = &(*at)[size_t(index)];
        } else {
            // A plain value was reached with segments left over, as in coin.x; the message shows
            // the value that stopped the walk.
            got = walked + " = " + Engine::ScriptValue::FromJson(*at).Describe();
            return std::nullopt;
        }
        // Extended only after a step succeeds, so a message names the last part of the path that
        // exists.
        walked += (walked.empty() ? "" : ".") + segment;
    }
    return Engine::ScriptValue::FromJson(*at);
}

std::optional<ScriptCheck> RecordCheck(ScriptLine& line, const Engine::ScriptLanguage&, const std::string&) {
    std::string field;
    if (!line.Word("record field", field)) return std::nullopt;
    // The two-character operators come first so that coin<=5 is reported with <= and not with <.
    // This runs before the field lookup; otherwise coin<=5 would be reported as an unknown field.
    for (const char* op : {"==", "!=", "<=", ">=", "<", ">"}) {
        if (field.find(op) != std::string::npos) {
            const std::string before = ScriptLine::Excerpt(field.substr(0, field.find(op)));
            line.Fail("write spaces around the comparison: '" + before + " " + op + " ...'");
            return std::nullopt;
        }
    }
    auto path = SplitPath(field);
    // Only the first segment is checked while reading. Deeper ones are looked up in RecordValue
    // when the check runs.
    auto fields = GameScriptSteps::RecordFields();
    if (std::find(fields.begin(), fields.end(), path.front()) == fields.end()) {
        line.Fail("the record has no field '" + ScriptLine::Excerpt(path.front()) + "' (fields: " + Join(fields) + ")");
        return std::nullopt;
    }
    Engine::CompareOp op{};
    Engine::ScriptValue expected;
    if (!line.Comparison(op) || !line.Literal("value", expected)) return std::nullopt;
    std::string what = "record " + field + " " + std::string(Engine::CompareOpText(op)) + " " + expected.Describe();
    // The captures are copies because the check outlives this call. On a mismatch got receives the
    // actual value; when the path breaks off, RecordValue has already filled it.
    return ScriptCheck{what, [path, op, expected](ScriptContext&, std::string& got) {
                           auto value = RecordValue(path, got);
                           if (!value) return false;
                           if (value->Compare(op, expected)) return true;
                           got = value->Describe();
                           return false;
                       }};
}

// ---- The controlled ball ----

bool ProviderSet(ScriptContext&, std::string& got) {
    if (GameScriptSteps::HasControlledBallProvider()) return true;
    GameScriptSteps::ControlledBall(got);
    return false;
}

// Grounded means that the ball's CharacterController does not report jumping. No ball or no
// controller counts as not grounded, with the reason in got.
std::optional<ScriptCheck> GroundedCheck(ScriptLine&, const Engine::ScriptLanguage&, const std::string&) {
    return ScriptCheck{"the controlled ball grounded", [](ScriptContext&, std::string& got) {
                           Engine::GameObject* ball = GameScriptSteps::ControlledBall(got);
                           if (!ball) return false;
                           auto* controller = ball->GetComponent<Characters::CharacterController>();
                           if (!controller) {
                               got = Engine::ScriptLine::QuoteName(ball->name) + " without a CharacterController";
                               return false;
                           }
                           if (!controller->IsJumping()) return true;
                           got = "it in the air";
                           return false;
                       },
                       ProviderSet};
}

// Holds right (or left) until the controlled ball passes x.
class RollStep : public ScriptStep {
public:
    RollStep(float x, std::optional<ScriptDuration> timeout) : _x(x), _timeout(timeout) {}

    // A missing provider fails at once instead of using up the time limit, while a missing ball is
    // waited for. Update is called directly, so a ball already at x finishes the step without a
    // key press.
    StepResult Start(ScriptContext& c) override {
        _start = c.Now();
        _limit = _timeout.value_or(c.defaultTimeout);
        _direction = 0;
        std::string problem;
        if (!ProviderSet(c, problem))
            return StepResult::Fail("expected the controlled ball to pass x " + Shortest(_x) + ", got " + problem);
        return Update(c);
    }

    // With the ball at 8 and the target at 12.5, the first call presses right, 12.4 keeps the step
    // running and 12.7 ends it. A frame without a ball only lets time pass.
    StepResult Update(ScriptContext& c) override {
        std::string problem;
        Engine::GameObject* ball = GameScriptSteps::ControlledBall(problem);
        if (ball) {
            float x = ball->transform().position().x;
            _lastX = x;
            if (_direction == 0) {
                // Equality has no side to roll to, and the next line would choose left for it.
                if (x == _x) return StepResult::Done();
                // The side is chosen once. Worked out again on each update, it would flip after
                // the ball passed x and the crossing would go unnoticed.
                _direction = _x > x ? 1 : -1;
                if (!_hold.Press(c, Engine::ScriptTarget::OfControl(_direction > 0 ? "right" : "left"), problem))
                    return StepResult::Fail(problem);
            }
            // Tested before the time limit, so a ball that arrives on the very update the limit
            // runs out still passes.
            if ((_direction > 0 && x >= _x) || (_direction < 0 && x <= _x)) {
                _hold.Release(c);
                return StepResult::Done();
            }
        }
        // This can be reached without a control ever being pressed, when no ball appeared in time.
        if (c.Elapsed(_start, _limit)) {
            _hold.Release(c);
            std::string got = ball     ? "x " + FormatX(ball->transform().position().x)
                              : _lastX ? "x " + FormatX(*_lastX) + " and then no ball under control"
                                       : "no ball under control";
            return StepResult::Fail("expected the controlled ball to pass x " + Shortest(_x) + " within " +
                                    _limit.ToString() + ", got " + got);
        }
        return StepResult::Running();
    }

    void Abort(ScriptContext& c) override { _hold.Release(c); }
    bool IsCheck() const override { return true; }

private:
    float _x;
    std::optional<ScriptDuration> _timeout;
    ScriptDuration _limit;
    ScriptContext::Mark _start;
    Engine::TargetHold _hold;
    // 0 until a ball is first seen, then 1 for right or -1 for left.
    int _direction = 0;
    // Remembers the position for the timeout message in case the ball disappears later.
    std::optional<float> _lastX;
};

std::unique_ptr<ScriptStep> ParseRoll(ScriptLine& line, const Engine::ScriptLanguage&) {
    double x = 0;
    std::optional<ScriptDuration> timeout;
    if (!line.Keyword("x", "after 'roll to' (roll to x 12.5)") || !line.Number("x position", x) ||
        !line.OptionalWithin(timeout))
        return nullptr;
    // Narrowed to float because ball positions are compared as floats; a double 0.1 would never
    // equal the float 0.1.
    return std::make_unique<RollStep>(float(x), timeout);
}

}  // namespace

void GameScriptSteps::AddTo(Engine::ScriptLanguage& language) {
    Engine::AddCheck(language, "record", RecordCheck);
    Engine::AddCheck(language, "grounded", GroundedCheck);
    language.Add("roll to", ParseRoll);
}

Engine::ScriptLanguage GameScriptSteps::Language() {
    Engine::ScriptLanguage language = Engine::ScriptLanguage::Standard();
    AddTo(language);
    return language;
}

void GameScriptSteps::BindDefaultControls() {
    using Engine::Key;
    Engine::ScriptControls::Bind("left", Key::Left);
    Engine::ScriptControls::Bind("right", Key::Right);
    Engine::ScriptControls::Bind("jump", Key::Space);
    Engine::ScriptControls::Bind("switch", Key::Tab);
    Engine::ScriptControls::Bind("pause", Key::Escape);
}

void GameScriptSteps::SetControlledBallProvider(std::function<Engine::GameObject*()> provider) {
    Provider() = {std::move(provider), {}, false};
}

void GameScriptSteps::SetControlledBallProvider(std::function<Engine::GameObject*()> provider,
                                                std::weak_ptr<const void> owner) {
    // Marked as owned even if owner is already empty; such a provider is dropped at the first
    // query.
    Provider() = {std::move(provider), std::move(owner), true};
}

bool GameScriptSteps::HasControlledBallProvider() {
    auto& p = Provider();
    // The owner's end is noticed here, on the next query, not when it happens. Resetting the whole
    // struct also frees whatever the provider captured.
    if (p.owned && p.owner.expired()) p = {};
    return bool(p.provider);
}

Engine::GameObject* GameScriptSteps::ControlledBall(std::string& problem) {
    // This test has to come before the call below: it discards an expired provider, and calling an
    // empty std::function throws.
    if (!HasControlledBallProvider()) {
        problem = "no level controller reporting a controlled ball";
        return nullptr;
    }
    Engine::GameObject* ball = Provider().provider();
    if (!ball || ball->IsDestroyed()) {
        problem = "no ball under control";
        return nullptr;
    }
    return ball;
}

std::vector<std::string> GameScriptSteps::RecordFields() {
    std::vector<std::string> fields;
    // The keys come from a default UserInfo, so they do not depend on the player's data. The JSON
    // is a named local because items() refers to it throughout the loop.
    const Json json = UserDataModel::UserInfo{}.ToJson();
    for (const auto& [key, value] : json.items()) fields.push_back(key);
    return fields;
}

}  // namespace GamePlay
