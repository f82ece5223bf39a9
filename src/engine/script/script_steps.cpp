/*
 * Turns script lines into steps and runs those steps against a ScriptContext. AddStandard ties
 * lead words to parsers, and a parser reads the rest of its line and returns a step, or nullptr
 * when the line is wrong. Checks take a path of their own: AddCheck wraps one check parser into an
 * expect form and one or more wait forms, and ConditionStep runs them all. Input steps work
 * through the context's records of held keys and pointers, so what one step presses a later step
 * can release. Parsing captures values; the game itself is looked at when a step runs.
 */
#include "engine/script/script_steps.h"

#include <algorithm>
#include <tuple>

#include "engine/core/game_object.h"
#include "engine/input/input_script.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/script/script_analytics.h"
#include "engine/script/script_target.h"
#include "engine/script/script_ui.h"

namespace Engine {

// ---- ConditionStep ----

ConditionStep::ConditionStep(std::string what, Condition condition, bool waits, std::optional<ScriptDuration> timeout)
    : _what(std::move(what)), _condition(std::move(condition)), _waits(waits), _timeout(timeout) {}

// An expectation needs no time limit: with waits false, Update fails on the first miss before it
// looks at the clock.
std::unique_ptr<ScriptStep> ConditionStep::Expect(std::string what, Condition condition) {
    return std::unique_ptr<ScriptStep>(new ConditionStep(std::move(what), std::move(condition), false, std::nullopt));
}

std::unique_ptr<ScriptStep> ConditionStep::WaitUntil(std::string what, Condition condition,
                                                     std::optional<ScriptDuration> timeout) {
    return std::unique_ptr<ScriptStep>(new ConditionStep(std::move(what), std::move(condition), true, timeout));
}

// The limit is fixed when the step's turn comes, so a "set timeout" that ran earlier applies and
// one that runs later does not alter this wait. The condition is then tested in the same frame, so
// a goal that already holds costs no frame.
StepResult ConditionStep::Start(ScriptContext& context) {
    _start = context.Now();
    _limit = _timeout.value_or(context.defaultTimeout);
    std::string got;
    // A miss here ends expect and wait forms alike, without the "within" wording, because no time
    // was spent waiting.
    if (_precondition && !_precondition(context, got)) return StepResult::Fail("expected " + _what + ", got " + got);
    return Update(context);
}

// The condition is tested before the clock, so a goal that comes true on the very frame its limit
// expires still passes. With a limit of 3 frames from frame 100, frames 100 to 103 are all tested,
// and a miss at 103 is the failure. The text in got is fresh each time, so the message describes
// the last look.
StepResult ConditionStep::Update(ScriptContext& context) {
    std::string got;
    if (_condition(context, got)) return StepResult::Done();
    // Covers a condition that returns false without saying what it found, which would leave the
    // message ending in "got".
    if (got.empty()) got = "something else";
    if (!_waits) return StepResult::Fail("expected " + _what + ", got " + got);
    if (context.Elapsed(_start, _limit))
        return StepResult::Fail("expected " + _what + " within " + _limit.ToString() + ", got " + got);
    return StepResult::Running();
}

// Registers one parser under several leads: the words "scene" give "expect scene" and "wait until
// scene", and the entries of moreWaitLeads are added as written. The lambdas hold their own copies
// of the parser and the lead, because they run when a line is parsed, after this function has
// returned.
void AddCheck(ScriptLanguage& language, const std::string& words, ScriptCheckParser parser,
              const std::vector<std::string>& moreWaitLeads) {
    // Empty words must not leave a trailing space, so the leads become plain "expect" and "wait
    // until".
    const std::string suffix = words.empty() ? "" : " " + words;
    const std::string expectLead = "expect" + suffix;
    language.Add(expectLead, [parser, expectLead](ScriptLine& line, const ScriptLanguage& lang) -> std::unique_ptr<ScriptStep> {
        auto check = parser(line, lang, expectLead);
        // A "within" is not read in this form, so an expect line that carries one has text left
        // over and is refused.
        if (!check || !line.End()) return nullptr;
        auto step = ConditionStep::Expect(std::move(check->what), std::move(check->condition));
        // The factory returns a base pointer but creates a ConditionStep in every case, which is
        // what the cast relies on.
        if (check->precondition) static_cast<ConditionStep&>(*step).SetPrecondition(std::move(check->precondition));
        return step;
    });
    std::vector<std::string> waitLeads{"wait until" + suffix};
    waitLeads.insert(waitLeads.end(), moreWaitLeads.begin(), moreWaitLeads.end());
    for (const auto& lead : waitLeads) {
        language.Add(lead, [parser, lead](ScriptLine& line, const ScriptLanguage& lang) -> std::unique_ptr<ScriptStep> {
            auto check = parser(line, lang, lead);
            std::optional<ScriptDuration> timeout;
            // The time limit follows the check's own words, so it is read after the parser and
            // before the test for the end of the line. Without one, timeout stays empty and Start
            // falls back on the context's default.
            if (!check || !line.OptionalWithin(timeout) || !line.End()) return nullptr;
            auto step = ConditionStep::WaitUntil(std::move(check->what), std::move(check->condition), timeout);
            if (check->precondition) static_cast<ConditionStep&>(*step).SetPrecondition(std::move(check->precondition));
            return step;
        });
    }
}

namespace {

using StepPtr = std::unique_ptr<ScriptStep>;

// ---- Timing ----

class WaitStep : public ScriptStep {
public:
    explicit WaitStep(ScriptDuration d) : _duration(d) {}
    // Counts from the frame in which its turn came: a wait of 3 frames started at frame 10 is done
    // at 13. Because Start ends with an Update, a wait of zero finishes in the same frame.
    StepResult Start(ScriptContext& c) override {
        _start = c.Now();
        return Update(c);
    }
    StepResult Update(ScriptContext& c) override {
        return c.Elapsed(_start, _duration) ? StepResult::Done() : StepResult::Running();
    }

private:
    ScriptDuration _duration;
    ScriptContext::Mark _start;
};

// Absolute times: a moment that has already passed (an earlier goal took longer) goes on at once.
class AtFrameStep : public ScriptStep {
public:
    explicit AtFrameStep(int64_t frame) : _frame(frame) {}
    StepResult Update(ScriptContext& c) override {
        // The origin is frame 0 unless a played script is running. If that script's first step
        // began at frame 300, frame 120 is reached at 420.
        return c.frame() - c.origin().frame >= _frame ? StepResult::Done() : StepResult::Running();
    }

private:
    int64_t _frame;
};

class AtTimeStep : public ScriptStep {
public:
    explicit AtTimeStep(double seconds) : _seconds(seconds) {}
    StepResult Update(ScriptContext& c) override {
        // Going through Elapsed gives absolute times the same rounding tolerance as waits.
        return c.Elapsed(c.origin(), ScriptDuration::Seconds(_seconds)) ? StepResult::Done() : StepResult::Running();
    }

private:
    double _seconds;
};

class SetTimeoutStep : public ScriptStep {
public:
    explicit SetTimeoutStep(ScriptDuration d) : _duration(d) {}
    StepResult Update(ScriptContext& c) override {
        // ConditionStep::Start reads this value, so it reaches goals whose turn comes later. A
        // goal with its own "within" ignores it.
        c.defaultTimeout = _duration;
        return StepResult::Done();
    }

private:
    ScriptDuration _duration;
};

// ---- Input ----

class RawInputStep : public ScriptStep {
public:
    explicit RawInputStep(InputEvent e) : _event(std::move(e)) {}
    StepResult Update(ScriptContext& c) override {
        // Uses Post directly rather than PressKey or PointerDown, so the context does not record
        // what recorded lines put down and ReleaseAll does not lift it. A recording has to bring
        // its own ups.
        c.Post(_event);
        return StepResult::Done();
    }

private:
    InputEvent _event;
};

// press / release: the target stays held between steps until released.
class PressStep : public ScriptStep {
public:
    PressStep(ScriptTarget target, bool press) : _target(std::move(target)), _press(press) {}
    // Resolves into a local at the moment the step runs, leaving _target as it was parsed. Keys
    // then go through the context's key set, while anything else is held under its resolved name
    // in heldPointers, where a later release looks it up.
    StepResult Update(ScriptContext& c) override {
        ScriptTarget resolved;
        std::string problem;
        if (!_target.Resolve(resolved, problem)) return StepResult::Fail(problem);
        if (resolved.kind == ScriptTarget::Kind::Key) {
            // Keys are not checked for being held already: pressing one twice posts a second
            // KeyDown, and releasing one that is up still posts a KeyUp. Named elements are
            // stricter and fail in both cases.
            if (_press) c.PressKey(resolved.key);
            else c.ReleaseKey(resolved.key);
            return StepResult::Done();
        }
        auto& held = c.heldPointers();
        auto it = held.find(resolved.name);
        const std::string name = ScriptLine::QuoteName(resolved.name);
        if (!_press) {
            if (it == held.end())
                return StepResult::Fail("expected a finger held on " + name + " (press " + name + " first), got none");
            // The pointer must be lifted before the entry is erased, since the id is read through
            // the iterator.
            c.PointerUp(it->second.id);
            held.erase(it);
            return StepResult::Done();
        }
        // One finger per name: a second press would overwrite the entry and lose the first
        // finger's id, leaving no way to release it by name.
        if (it != held.end())
            return StepResult::Fail("expected " + name + " to be free, got it already held by finger " +
                                    std::to_string(it->second.id) + " (release it first)");
        // Aiming comes before TakePointer so that a failed aim leaves no id reserved.
        auto aim = ScriptUi::AimAt(resolved.name, problem);
        if (!aim) return StepResult::Fail(problem);
        int id = c.TakePointer();
        c.PointerDown(id, aim->window);
        held[resolved.name] = {id, aim->window};
        return StepResult::Done();
    }

private:
    ScriptTarget _target;
    bool _press;
};

class ReleaseAllStep : public ScriptStep {
public:
    StepResult Update(ScriptContext& c) override {
        // Succeeds with nothing held, unlike releasing a single named element.
        c.ReleaseAll();
        return StepResult::Done();
    }
};

// tap (duration empty: let go the next frame) and hold … for D.
class HoldStep : public ScriptStep {
public:
    HoldStep(ScriptTarget target, std::optional<ScriptDuration> duration)
        : _target(std::move(target)), _duration(duration) {}
    // The mark is taken in the frame of the press, so a hold of 0.5 seconds begun at 2.0 lets go
    // on the first frame at 2.5 or later. Start returns Running whatever the duration, even zero,
    // which keeps the press and the release in different frames.
    StepResult Start(ScriptContext& c) override {
        _start = c.Now();
        std::string problem;
        if (!_hold.Press(c, _target, problem)) return StepResult::Fail(problem);
        return StepResult::Running();
    }
    StepResult Update(ScriptContext& c) override {
        // A tap pressed at frame 50 lets go at 51, as 51 - 50 reaches the single frame.
        ScriptDuration d = _duration.value_or(ScriptDuration::Frames(1));
        if (!c.Elapsed(_start, d)) return StepResult::Running();
        _hold.Release(c);
        return StepResult::Done();
    }
    void Abort(ScriptContext& c) override { _hold.Release(c); }

private:
    ScriptTarget _target;
    std::optional<ScriptDuration> _duration;
    // Release is given no target, so this member has to carry over from Press what is to be let
    // go.
    TargetHold _hold;
    ScriptContext::Mark _start;
};

// A key tap: down, and up the frame after, when the next step starts (like a tap on an element).
class KeyTapStep : public ScriptStep {
public:
    explicit KeyTapStep(Key key) : _key(key) {}
    StepResult Start(ScriptContext& c) override {
        c.PressKey(_key);
        return StepResult::Running();
    }
    StepResult Update(ScriptContext& c) override {
        // This also takes the key out of the held set, so tapping a key that an earlier "press" is
        // holding ends that hold.
        c.ReleaseKey(_key);
        return StepResult::Done();
    }
    void Abort(ScriptContext& c) override { c.ReleaseKey(_key); }

private:
    Key _key;
};

// tap of a control: a key tap or an element tap, whichever the control is bound to when it runs.
class TapStep : public ScriptStep {
public:
    explicit TapStep(ScriptTarget target) : _target(std::move(target)) {}
    StepResult Start(ScriptContext& c) override {
        ScriptTarget resolved;
        std::string problem;
        if (!_target.Resolve(resolved, problem)) return StepResult::Fail(problem);
        // The binding is looked up once and the inner step keeps the result, so the down and the
        // up go to the same key or element even if the control is rebound in between.
        if (resolved.kind == ScriptTarget::Kind::Key) _inner = std::make_unique<KeyTapStep>(resolved.key);
        else _inner = std::make_unique<HoldStep>(resolved, std::nullopt);
        return _inner->Start(c);
    }
    // Relies on the order of calls: Update follows a Start that returned Running, and by then
    // _inner exists.
    StepResult Update(ScriptContext& c) override { return _inner->Update(c); }
    void Abort(ScriptContext& c) override {
        // _inner is still null if the target did not resolve or the step was not started.
        if (_inner) _inner->Abort(c);
    }

private:
    ScriptTarget _target;
    StepPtr _inner;
};

// ---- Ending and notes ----

class QuitStep : public ScriptStep {
public:
    StepResult Update(ScriptContext& c) override {
        // Just raises a flag; the step itself is Done, and stopping is up to whoever reads
        // quitRequested.
        c.RequestQuit();
        return StepResult::Done();
    }
};

class LogStep : public ScriptStep {
public:
    explicit LogStep(std::string text) : _text(std::move(text)) {}
    StepResult Update(ScriptContext& c) override {
        // Calling an empty std::function throws, so a context with no report set drops the text.
        if (c.report) c.report(_text);
        return StepResult::Done();
    }

private:
    std::string _text;
};

// ---- Checks ----

std::string Quote(std::string_view s) { return ScriptLine::QuoteName(s); }

std::optional<ScriptCheck> SceneCheck(ScriptLine& line, const ScriptLanguage&, const std::string&) {
    std::string name;
    if (!line.Quoted("scene name", name)) return std::nullopt;
    // The name is captured by value because the condition outlives this parser. The active scene
    // is asked for again at each test, which lets a wait notice a scene change.
    return ScriptCheck{"scene " + Quote(name), [name](ScriptContext&, std::string& got) {
                           const std::string& now = SceneManager::ActiveScene().name();
                           if (now == name) return true;
                           got = Quote(now);
                           return false;
                       }};
}

// expect "Name" active / inactive
std::optional<ScriptCheck> ObjectCheck(ScriptLine& line, const ScriptLanguage& language, const std::string& lead) {
    // Registered with empty words, this parser also gets lines whose next word is no known check,
    // such as a misspelt "expect scen". An unquoted word cannot be an object name, so the error
    // draws on the words the language knows after this lead.
    auto t = line.Peek();
    if (t && !t->quoted) {
        line.Fail(ScriptLanguage::UnknownAfter(lead, t->text, language.WordsAfter(lead), true));
        return std::nullopt;
    }
    std::string name;
    if (!line.Quoted("object name", name)) return std::nullopt;
    bool active = true;
    // "inactive" is tried first as an option; "active" is then required, and its error message
    // mentions both.
    if (line.Accept("inactive")) active = false;
    else if (!line.Keyword("active", "or 'inactive' after the object name")) return std::nullopt;
    std::string what = Quote(name) + (active ? " active" : " inactive");
    return ScriptCheck{what, [name, active](ScriptContext&, std::string& got) {
                           // A name that matches nothing counts as not active, so "inactive" holds
                           // for a missing object as well.
                           bool isActive = !ScriptUi::Find(name).empty();
                           if (isActive == active) return true;
                           if (isActive) got = "it active";
                           else got = ScriptUi::Find(name, true).empty() ? "no object by that name" : "it inactive";
                           return false;
                       }};
}

// The names of the events this run logged, for a failure message: "Lv_1_S, skinUsed".
std::string EventNames(const std::vector<ScriptAnalytics::Entry>& entries) {
    // Keeps the order of first appearance, drops repeats and skips user properties.
    std::vector<std::string> names;
    for (const auto& e : entries) {
        if (e.isEvent && std::find(names.begin(), names.end(), e.name) == names.end()) names.push_back(e.name);
    }
    if (names.empty()) return "no events at all";
    std::string out;
    // With 11 distinct names, the first 8 are listed, followed by ", ... (11 names)".
    const size_t shown = std::min<size_t>(names.size(), 8);
    for (size_t i = 0; i < shown; ++i) out += (i ? ", " : "") + names[i];
    if (names.size() > shown) out += ", ... (" + std::to_string(names.size()) + " names)";
    return out;
}

// Without a log neither the presence nor the absence of an event can be shown. The checks call
// this first so that "expect no analytics" fails too, instead of passing because nothing was read.
bool LogAvailable(ScriptContext& c, std::string& got) {
    if (!c.analyticsLog.empty()) return true;
    got = "no analytics log (the run writes none)";
    return false;
}

// Reads two forms: a user property, judged by its last value, and a quoted event, where one
// matching entry is enough. Both conditions read the log again at each test, so a wait sees lines
// written since the previous frame, and both start at analyticsStart, so an earlier run's lines do
// not count.
std::optional<ScriptCheck> AnalyticsCheck(ScriptLine& line, const ScriptLanguage&, const std::string&) {
    if (line.Accept("user_property")) {
        std::string property;
        CompareOp op{};
        ScriptValue expected;
        if (!line.Word("user property name", property) || !line.Comparison(op) || !line.Literal("value", expected))
            return std::nullopt;
        std::string what = "analytics user_property " + property + " " + std::string(CompareOpText(op)) + " " +
                           expected.Describe();
        return ScriptCheck{what, [property, op, expected](ScriptContext& c, std::string& got) {
                               if (!LogAvailable(c, got)) return false;
                               std::optional<std::string> last;
                               for (const auto& e : ScriptAnalytics::Read(c.analyticsLog, c.analyticsStart)) {
                                   // Later entries overwrite earlier ones: a property set to 1 and
                                   // then to 2 is compared as 2.
                                   if (!e.isEvent && e.name == property) last = e.value;
                               }
                               // A property that was not set fails whatever the operator, whereas
                               // a missing event parameter is compared as null.
                               if (!last) {
                                   got = "it never set in this run";
                                   return false;
                               }
                               // The logged value is text, so the left side of the comparison is a
                               // string even where the script wrote a number.
                               ScriptValue actual = ScriptValue::String(*last);
                               if (actual.Compare(op, expected)) return true;
                               got = actual.Describe();
                               return false;
                           }};
    }
    std::string event;
    if (!line.Quoted("event name", event)) return std::nullopt;
    std::string what = "analytics event " + Quote(event);
    // Left empty when there is no "with"; the event's name alone then decides.
    std::optional<std::tuple<std::string, CompareOp, ScriptValue>> param;
    if (line.Accept("with")) {
        std::string name;
        CompareOp op{};
        ScriptValue expected;
        if (!line.Word("parameter name", name) || !line.Comparison(op) || !line.Literal("value", expected))
            return std::nullopt;
        param.emplace(name, op, expected);
        what += " with " + name + " " + std::string(CompareOpText(op)) + " " + expected.Describe();
    }
    return ScriptCheck{what, [event, param](ScriptContext& c, std::string& got) {
                           if (!LogAvailable(c, got)) return false;
                           auto entries = ScriptAnalytics::Read(c.analyticsLog, c.analyticsStart);
                           std::vector<std::string> seen;
                           for (const auto& e : entries) {
                               if (!e.isEvent || e.name != event) continue;
                               if (!param) return true;
                               const auto& [name, op, expected] = *param;
                               // An entry without the parameter still takes part, as null, and is
                               // reported as "no" plus the parameter's name if it does not match.
                               ScriptValue actual = e.params.contains(name) ? ScriptValue::FromJson(e.params[name])
                                                                            : ScriptValue::Null();
                               if (actual.Compare(op, expected)) return true;
                               seen.push_back(e.params.contains(name) ? name + " " + actual.Describe()
                                                                      : "no " + name);
                           }
                           // Entries in seen mean the event was logged but no parameter matched.
                           // Two misses on a parameter "level" read "logged with level 1; level
                           // 2", with at most five shown. Otherwise the event is absent, and
                           // listing what was logged helps to spot a misspelt name.
                           if (!seen.empty()) {
                               got = Quote(event) + " logged with ";
                               for (size_t i = 0; i < seen.size() && i < 5; ++i) got += (i ? "; " : "") + seen[i];
                           } else {
                               got = "none (this run logged " + EventNames(entries) + ")";
                           }
                           return false;
                       }};
}

// Speaks for the run up to the moment the step starts; an event logged afterwards does not undo
// the pass.
std::optional<ScriptCheck> NoAnalyticsCheck(ScriptLine& line) {
    std::string event;
    if (!line.Quoted("event name", event)) return std::nullopt;
    return ScriptCheck{"no analytics event " + Quote(event), [event](ScriptContext& c, std::string& got) {
                           if (!LogAvailable(c, got)) return false;
                           // Counts to the end instead of stopping at the first match, because the
                           // failure message gives the number.
                           int count = 0;
                           for (const auto& e : ScriptAnalytics::Read(c.analyticsLog, c.analyticsStart)) {
                               if (e.isEvent && e.name == event) ++count;
                           }
                           if (count == 0) return true;
                           got = "it logged " + std::to_string(count) + (count == 1 ? " time" : " times");
                           return false;
                       }};
}

// ---- Rules ----

StepPtr ParseAt(ScriptLine& line, const ScriptLanguage&) {
    if (line.Accept("frame")) {
        int64_t frame = 0;
        if (!line.WholeNumber("frame number", frame)) return nullptr;
        // The comma operator records the error on the line and then yields nullptr as the result,
        // a form the parsers below use too.
        if (frame < 0) return line.Fail("frame number " + std::to_string(frame) + " is below 0"), nullptr;
        return std::make_unique<AtFrameStep>(frame);
    }
    ScriptDuration d;
    if (!line.Duration("time", d)) return nullptr;
    // AtTimeStep knows seconds only, so a duration of 120 frames is refused with the wording to
    // use instead, "at frame 120".
    if (d.inFrames) return line.Fail("write 'at frame " + std::to_string(d.frames) + "' for a frame"), nullptr;
    return std::make_unique<AtTimeStep>(d.seconds);
}

// Gives the same step as "at frame N", so both spellings count from the same origin.
StepPtr ParseFrame(ScriptLine& line, const ScriptLanguage&) {
    int64_t frame = 0;
    if (!line.WholeNumber("frame number", frame)) return nullptr;
    if (frame < 0) return line.Fail("frame number " + std::to_string(frame) + " is below 0"), nullptr;
    return std::make_unique<AtFrameStep>(frame);
}

StepPtr ParseWait(ScriptLine& line, const ScriptLanguage& language) {
    // "wait until …" always has its own rule; "wait for" only with the word after it.
    if (line.Accept("for")) {
        // The valid "wait for" forms are registered as longer leads of their own, so this branch
        // ends in an error on every path. A quoted word gets its quotes back, to appear in the
        // message as it was written.
        auto t = line.Peek();
        if (!t) return line.Fail("missing what to wait for (scene, analytics)"), nullptr;
        return line.Fail(ScriptLanguage::UnknownAfter("wait for", t->quoted ? Quote(t->text) : t->text,
                                                      language.WordsAfter("wait for"), false)),
               nullptr;
    }
    ScriptDuration d;
    if (!line.Duration("wait", d)) return nullptr;
    return std::make_unique<WaitStep>(d);
}

StepPtr ParsePressOrRelease(ScriptLine& line, bool press) {
    // "all" is special for release alone; after "press" it is read as an ordinary target.
    if (!press && line.Accept("all")) return std::make_unique<ReleaseAllStep>();
    ScriptTarget target;
    if (!ScriptTarget::Read(line, target)) return nullptr;
    return std::make_unique<PressStep>(std::move(target), press);
}

StepPtr ParseTap(ScriptLine& line, const ScriptLanguage&) {
    ScriptTarget target;
    if (!ScriptTarget::Read(line, target)) return nullptr;
    // A plain key needs no lookup and gets its step now. Other targets go through TapStep, which
    // decides when it runs.
    if (target.kind == ScriptTarget::Kind::Key) return std::make_unique<KeyTapStep>(target.key);
    return std::make_unique<TapStep>(std::move(target));
}

StepPtr ParseHold(ScriptLine& line, const ScriptLanguage&) {
    ScriptTarget target;
    ScriptDuration d;
    // The reads run left to right and stop at the first failure, so later parts are not tried on a
    // line that is already wrong.
    if (!ScriptTarget::Read(line, target) || !line.Keyword("for", "after what to hold (hold Right for 0.5s)") ||
        !line.Duration("hold time", d))
        return nullptr;
    // The duration is set here in every case; an empty one is what marks a tap.
    return std::make_unique<HoldStep>(std::move(target), d);
}

// Recorded lines: "key down Left", "pointer down 0 640 360", "text Hello" (after an optional "frame N").
ScriptLanguage::Parser RawParser(std::string kind) {
    return [kind](ScriptLine& line, const ScriptLanguage&) -> StepPtr {
        bool text = kind == "text";
        // The lead word has already been consumed, so it is put back in front of the rest:
        // "pointer" and "down 0 640 360" become "pointer down 0 640 360". For text no space is
        // added here, since spaces may be part of what is typed.
        std::string action = kind + std::string(text ? line.RestRaw(true, true) : " " + std::string(line.RestRaw()));
        // ParseAction has taken over the remaining text, so the line must count as fully read.
        line.SkipRest();
        std::string error;
        auto event = InputScript::ParseAction(action, error);
        if (!event) return line.Fail(error), nullptr;
        return std::make_unique<RawInputStep>(std::move(*event));
    };
}

}  // namespace

namespace ScriptSteps {

// Leads overlap: "wait" stands beside "wait until scene" and "wait for scene", and the bare
// "expect" of ObjectCheck beside "expect scene". A line reaches its own parser only if the more
// specific lead wins, so keep that in mind when adding one.
void AddStandard(ScriptLanguage& language) {
    language.Add("at", ParseAt, true);
    language.Add("frame", ParseFrame, true);
    language.Add("wait", ParseWait);
    language.Add("set timeout", [](ScriptLine& line, const ScriptLanguage&) -> StepPtr {
        ScriptDuration d;
        if (!line.Duration("timeout", d)) return nullptr;
        return std::make_unique<SetTimeoutStep>(d);
    });

    language.Add("press", [](ScriptLine& line, const ScriptLanguage&) { return ParsePressOrRelease(line, true); });
    language.Add("release", [](ScriptLine& line, const ScriptLanguage&) { return ParsePressOrRelease(line, false); });
    language.Add("tap", ParseTap);
    language.Add("hold", ParseHold);
    for (const char* kind : {"key", "pointer", "mouse", "gamepad", "text"}) language.Add(kind, RawParser(kind));

    AddCheck(language, "scene", SceneCheck, {"wait for scene"});
    AddCheck(language, "analytics", AnalyticsCheck, {"wait for analytics"});
    // Registered by hand because AddCheck would also create a wait form. Absence usually holds
    // from the start, so such a wait would pass at its first look and prove little.
    language.Add("expect no analytics", [](ScriptLine& line, const ScriptLanguage&) -> StepPtr {
        auto check = NoAnalyticsCheck(line);
        if (!check || !line.End()) return nullptr;
        return ConditionStep::Expect(std::move(check->what), std::move(check->condition));
    });
    // Empty words make this the check for lines that name an object directly after "expect" or
    // "wait until".
    AddCheck(language, "", ObjectCheck);

    language.Add("quit", [](ScriptLine&, const ScriptLanguage&) -> StepPtr { return std::make_unique<QuitStep>(); });
    language.Add("log", [](ScriptLine& line, const ScriptLanguage&) -> StepPtr {
        std::string text;
        if (!line.Quoted("text to log", text)) return nullptr;
        return std::make_unique<LogStep>(text);
    });
}

}  // namespace ScriptSteps

// Builds a new language on each call, so a caller can add the game's own rules to the one it
// receives.
ScriptLanguage ScriptLanguage::Standard() {
    ScriptLanguage language;
    ScriptSteps::AddStandard(language);
    return language;
}

}  // namespace Engine
