/*
 * Runs one level from start to outcome. Input, pauses, deaths and wins are put as events to a
 * state machine through Fire, which refuses those that do not fit and otherwise switches engine
 * time and raises the level's events. Awake registers the instance and listens for deaths, and
 * Start wires the controls and opens play. A death waits, then costs a life and revives the ball
 * or loses the level; two open gates lead through Win to ForceWin. Delayed callbacks hold a Ref to
 * the controller and do nothing once it is gone.
 */
#include "game/level_play/game_play_controller.h"

#include <spdlog/spdlog.h>

#include <charconv>

#include "engine/async/awaitables.h"
#include "engine/async/routines.h"
#include "engine/camera/camera_rig_2d.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/settings.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/sound_game_play_controller.h"
#include "game/characters/character_controller.h"
#include "game/characters/character_health_point.h"
#include "game/level_play/level_coins.h"
#include "game/level_play/level_controls.h"
#include "game/level_play/load_scene_controller.h"
#include "game/level_play/move_camera.h"
#include "game/level_play/tag_manager.h"
#include "game/player_data/user_data_controller.h"
#include "game/script/game_script_steps.h"
#include "game/services/analytics_log_event.h"
#include "game/services/net_work_helper.h"

namespace GamePlay {

using Characters::CharacterController;
using UserDataModel::UserDataController;


// "Level 12" gives 12, while "Menu", "Level 3b" and a number too large for 32 bits give 0. Callers
// treat 0 or less as a scene without a number, for which no progress, lives or analytics are
// recorded.
int32_t GamePlayController::LevelFromSceneName(const std::string& sceneName) {
    static const std::string PREFIX = "Level ";
    std::string digits = sceneName;
    for (size_t at = digits.find(PREFIX); at != std::string::npos; at = digits.find(PREFIX, at)) {
        // The search goes on from the same position because the text after the removed prefix has
        // moved there.
        digits.erase(at, PREFIX.size());
    }
    const size_t first = digits.find_first_not_of(" \t");
    const size_t last = digits.find_last_not_of(" \t");
    if (first == std::string::npos) return 0;
    const char* begin = digits.data() + first;
    const char* end = digits.data() + last + 1;
    int32_t number = 0;
    auto [stop, error] = std::from_chars(begin, end, number);
    // Parsing must use up the whole trimmed text, so digits followed by anything else are not a
    // level number.
    if (error != std::errc() || stop != end) return 0;
    return number;
}

// The rig on the main camera wins; only without one are the active scene's roots searched, and the
// first rig found is taken. The result may be null.
Engine::CameraRig2D* GamePlayController::FindCameraRig() {
    if (Engine::Camera* main = Engine::Camera::main()) {
        if (auto* rig = main->gameObject().GetComponent<Engine::CameraRig2D>()) return rig;
    }
    for (Engine::GameObject* root : Engine::SceneManager::ActiveScene().roots()) {
        auto rigs = root->GetComponentsInChildren<Engine::CameraRig2D>(true);
        if (!rigs.empty()) return rigs.front();
    }
    return nullptr;
}

// Forces the state past the transition rules. The time switching and the paused, won and lost
// events belong to Fire and do not happen here. End maps to Lost, so a win cannot be set this way.
void GamePlayController::SetGameState(GameState state) {
    switch (state) {
        case GameState::None: _machine.Force(LevelState::Starting); break;
        case GameState::Playing: _machine.Force(LevelState::Playing); break;
        case GameState::Pause: _machine.Force(LevelState::Paused); break;
        case GameState::End: _machine.Force(LevelState::Lost); break;
    }
}

// Asks the rules without changing state, for callers that must know the answer before they do
// something that cannot be undone, such as taking a life.
bool GamePlayController::Accepts(LevelEvent event) const {
    return LevelStateMachine::Rule(_machine.state(), event).kind != LevelTransition::Kind::Refused;
}

bool GamePlayController::Fire(LevelEvent event) {
    const LevelState before = _machine.state();
    const std::optional<LevelState> after = _machine.Fire(event);
    if (!after) {
        spdlog::debug("GamePlayController: {} refused while {}", LevelEventName(event), LevelStateName(before));
        return false;
    }
    // An accepted event that leaves the state unchanged still reports success, but touches neither
    // time nor listeners.
    if (*after == before) return true;
    spdlog::debug("GamePlayController: {} -> {} ({})", LevelStateName(before), LevelStateName(*after),
                 LevelEventName(event));
    // Only crossing between running and held time switches the engine. Going from one held state
    // to another, such as from a cinematic to a pause if both hold time, neither stops time twice
    // nor restarts it.
    if (HoldsTime(*after) && !HoldsTime(before)) {
        LogicalPause();
    } else if (!HoldsTime(*after) && HoldsTime(before)) {
        LogicalResume();
    }
    // This depends on the event and not on the new state, so play coming back after a cinematic or
    // a look around does not raise onResumed. Listeners run last, with state and time already
    // switched.
    if (event == LevelEvent::Resume) onResumed.Invoke();
    switch (*after) {
        case LevelState::Paused: onPaused.Invoke(); break;
        case LevelState::Won: onWon.Invoke(); break;
        case LevelState::Lost: onLost.Invoke(); break;
        default: break;
    }
    return true;
}

void GamePlayController::Awake() {
    // A second controller in the scene stops here. Start and OnDestroy make the matching check, so
    // it wires no controls and does not disturb the registered one's time or listener.
    if (!RegisterInstance()) return;
    // Balls announce their deaths; this level runs the death sequence for each.
    _deathListener = Characters::CharacterHealthPoint::onAnyDeath().AddListener(
        [self = SelfRef<GamePlayController>()](CharacterController* dying) {
            // The death event is shared by all balls and does not belong to this level, hence the
            // Ref instead of a bare pointer.
            if (GamePlayController* c = self.Get()) c->CharacterDie(dying);
        });
    const Engine::Scene* scene = gameObject().scene();
    const std::string& name = scene ? scene->name() : Engine::SceneManager::ActiveScene().name();
    level = LevelFromSceneName(name);
    // The label shows the scene's full name, also for scenes that have no level number.
    if (Engine::Text* text = levelText.Get()) text->SetText(name);

    // The camera always starts on the blue ball.
    if (Engine::CameraRig2D* rig = FindCameraRig()) {
        rig->RemoveAllCameraTargets();
        if (CharacterController* b = blue.Get()) rig->AddCameraTarget(&b->gameObject(), 1, 1, 0, {});
    }

    Engine::Ref<GamePlayController> self = SelfRef<GamePlayController>();
    // Script steps that steer "the ball under control" ask this level.
    GameScriptSteps::SetControlledBallProvider(
        [self]() -> Engine::GameObject* {
            GamePlayController* c = self.Get();
            CharacterController* ball = c ? c->controlCharacter.Get() : nullptr;
            return ball ? &ball->gameObject() : nullptr;
        },
        Lifetime());
}

void GamePlayController::OnDestroy() {
    // A duplicate never paused anything or subscribed, so it has nothing to undo.
    if (!IsRegisteredInstance()) return;
    // Time, tweens and routines are engine-wide: a level left while stopped must not leave the next scene
    // stopped too.
    if (_logicallyPaused) LogicalResume();
    Characters::CharacterHealthPoint::onAnyDeath().RemoveListener(_deathListener);
}

void GamePlayController::Start() {
    if (!IsRegisteredInstance()) return;
    WireControls();
    // Play opens only after the controls are wired. Being forced, it needs no matching event in
    // the transition rules.
    SetGameState(GameState::Playing);
    if (level > 0) {
        Vantor::Services::AnalyticsLogEvent::LogSkinUsed(UserDataController::GetSelectedSkin());
        Vantor::Services::AnalyticsLogEvent::LogLevelStart(level);
    }
}

void GamePlayController::WireControls() {
    Engine::Ref<GamePlayController> self = SelfRef<GamePlayController>();
    // Turns a member function into a handler that looks the controller up again at each press.
    auto call = [self](void (GamePlayController::*method)()) {
        return [self, method] {
            if (GamePlayController* c = self.Get()) (c->*method)();
        };
    };
    auto bind = [](const Engine::Ref<Engine::GameObject>& control, LevelControls::Handlers handlers) {
        Engine::GameObject* object = control.Get();
        // A control left unset is skipped silently; only an object that is there but cannot be
        // bound gets a warning.
        if (object && !LevelControls::Bind(*object, std::move(handlers))) {
            spdlog::warn("GamePlayController: '{}' is not a control button", object->name);
        }
    };
    // Movement needs both press and release because a direction is held, whereas jumping and
    // switching act on a single click.
    bind(moveLeft, {.onPress = call(&GamePlayController::MoveLeft), .onRelease = call(&GamePlayController::EndMoveLeft)});
    bind(moveRight,
         {.onPress = call(&GamePlayController::MoveRight), .onRelease = call(&GamePlayController::EndMoveRight)});
    bind(jump, {.onClick = call(&GamePlayController::Jump)});
    bind(changeTarget, {.onClick = [self] {
                            if (GamePlayController* c = self.Get()) c->SwitchCharacter();
                            // The click is heard whether or not the switch was allowed.
                            if (auto* sound = Sound::SoundGamePlayController::Instance()) sound->PlayChangeTargetSound();
                        }});
    if (auto* b = pauseButton.Get()) b->onClick.AddListener(call(&GamePlayController::Pause));

    // These handlers look MoveCamera up on every event, so they also work with one that registers
    // later. The two callbacks below are set only if it already exists now.
    if (auto* stick = cameraStick.Get()) {
        stick->onPress.AddListener([] {
            if (MoveCamera* look = MoveCamera::Instance()) look->OnPointerDown();
        });
        stick->onRelease.AddListener([] {
            if (MoveCamera* look = MoveCamera::Instance()) look->OnPointerUp();
        });
        stick->onDrag.AddListener([](Engine::Vec2 value) {
            if (MoveCamera* look = MoveCamera::Instance()) look->OnDrag(value);
        });
    }
    if (MoveCamera* look = MoveCamera::Instance()) {
        // Looking around holds play; letting go gives it back, but only the play it held (the table).
        look->onStartMove = [self] {
            GamePlayController* c = self.Get();
            // When the state machine refuses the look around, the ball keeps its current movement.
            if (!c || !c->Fire(LevelEvent::LookAroundStart)) return;
            if (CharacterController* ball = c->controlCharacter.Get()) ball->CancelAllMove();
        };
        look->onEndMove = [self] {
            if (GamePlayController* c = self.Get()) c->Fire(LevelEvent::LookAroundEnd);
        };
    }
}

// ---- Gates ----------------------------------------------------------------------------------------------

void GamePlayController::OpenGate(const std::string& playerTag) {
    // Each gate has its own flag, so the balls may come home in either order, and whichever report
    // completes the pair starts the win. Other tags are ignored.
    if (playerTag == TagManager::RED) {
        _isRedGateOpen = true;
        if (onOpenRed) onOpenRed();
    } else if (playerTag == TagManager::BLUE) {
        _isBlueGateOpen = true;
        if (onOpenBlue) onOpenBlue();
    } else {
        return;
    }
    spdlog::debug("GamePlayController: the {} gate is open", playerTag);
    if (_isRedGateOpen && _isBlueGateOpen) {
        // A gate that reports again while the win is under way starts nothing new (Win is refused).
        Win().BindTo(*this);
    } else if (level >= 2 && level <= 5) {
        ShowHand(true);  // the other ball still has to be brought home
    }
}

void GamePlayController::CloseGate(const std::string& playerTag) {
    if (playerTag == TagManager::RED) {
        // Closing only clears the flag. Win does not read the flags again after its delay, so a
        // ball leaving its gate by then no longer stops the win.
        _isRedGateOpen = false;
    } else if (playerTag == TagManager::BLUE) {
        _isBlueGateOpen = false;
    } else {
        return;
    }
    spdlog::debug("GamePlayController: the {} gate is closed", playerTag);
}

// ---- Commands ---------------------------------------------------------------------------------------------

void GamePlayController::MoveLeft() {
    CharacterController* ball = controlCharacter.Get();
    // New movement is accepted only during play, unlike its release below.
    if (ball && gameState() == GameState::Playing) ball->MoveLeft(true);
}

void GamePlayController::MoveRight() {
    CharacterController* ball = controlCharacter.Get();
    if (ball && gameState() == GameState::Playing) ball->MoveRight(true);
}

void GamePlayController::Jump() {
    CharacterController* ball = controlCharacter.Get();
    if (ball && gameState() == GameState::Playing) ball->Jump();
}

void GamePlayController::EndMoveLeft() {
    // Release is passed on in any state. If it were ignored during a pause, the ball would still
    // have the direction held when play resumes.
    if (CharacterController* ball = controlCharacter.Get()) ball->MoveLeft(false);
}

void GamePlayController::EndMoveRight() {
    if (CharacterController* ball = controlCharacter.Get()) ball->MoveRight(false);
}

void GamePlayController::TintControls(bool redControlled) {
    // Red control gives red buttons and blue control gives cyan ones. An empty sprite name below
    // leaves the current face in place.
    const Engine::Color tint = redControlled ? Engine::Color(1, 0, 0, 1) : Engine::Color(0, 1, 1, 1);
    for (auto& ref : controlObject) {
        if (Engine::Image* image = ref.Get()) image->SetColor(tint);
    }
    if (Engine::Image* face = imgChangeCharacter.Get()) {
        const std::string& sprite = redControlled ? redImg : blueImg;
        if (!sprite.empty()) face->SetSprite(sprite);
    }
}

void GamePlayController::SwitchCharacter() {
    // The hint goes away on any press, even when the switch is then refused.
    ShowHand(false);
    CharacterController* current = controlCharacter.Get();
    // _changingCharacter stays set for the length of the button's turn, so quick repeated presses
    // cannot swap the balls back and forth within it.
    if (!current || gameState() != GameState::Playing || _changingCharacter) return;
    if (current->IsJumping()) return;

    CharacterController* redBall = red.Get();
    CharacterController* blueBall = blue.Get();
    CharacterController* next = nullptr;
    // A controlled ball that is neither red nor blue, or a missing partner, leaves next null, and
    // the switch ends before anything has changed.
    if (current == redBall) {
        next = blueBall;
    } else if (current == blueBall) {
        next = redBall;
    }
    if (!next) return;  // nothing to hand over to

    // The old ball must drop its held direction before control moves, because the button's release
    // will then go to the new ball.
    current->CancelAllMove();
    current->OnCharacterSelected(false);
    controlCharacter = next->SelfRef<CharacterController>();
    TintControls(next == redBall);
    next->OnCharacterSelected(true);
    StartSwitchTurn();

    // The camera is handed over only when its first target is one of the two balls and the other
    // exists. If it follows something else, that target stays.
    if (Engine::CameraRig2D* rig = FindCameraRig(); rig && !rig->cameraTargets.empty()) {
        Engine::GameObject* followed = rig->cameraTargets.front().target.Get();
        Engine::GameObject* redObject = redBall ? &redBall->gameObject() : nullptr;
        Engine::GameObject* blueObject = blueBall ? &blueBall->gameObject() : nullptr;
        if (followed && followed == redObject && blueObject) {
            rig->RetargetCamera(redObject, blueObject);
        } else if (followed && followed == blueObject && redObject) {
            rig->RetargetCamera(blueObject, redObject);
        }
    }
}

void GamePlayController::StartSwitchTurn() {
    // The lock is released from the tween's OnKill, so a turn that is cut short frees the button
    // too.
    _changingCharacter = true;
    Engine::Ref<GamePlayController> self = SelfRef<GamePlayController>();
    auto done = [self] {
        if (GamePlayController* c = self.Get()) c->_changingCharacter = false;
    };
    Engine::Image* face = imgChangeCharacter.Get();
    if (face) {
        Engine::RectTransform& rect = face->rectTransform();
        Engine::Tweens::Kill(&rect.transform());
        // The target is half a turn on from the present angle: a face at 90 degrees turns to 270.
        const float end = rect.transform().localRotation() + 180.0f;
        _switchTurn = Engine::UITweens::RotateTo(rect, end, SWITCH_ROTATION_TIME, Engine::TimeMode::Real,
                                                 Engine::RotateMode::FastBeyond360)
                          .SetEase(Engine::Ease::Linear)
                          .OnKill(done);
    } else {
        // Without an image, a tween that only counts from 0 to 1 holds the lock for the same
        // SWITCH_ROTATION_TIME. If the controller is gone, its getter answers 1, the end value.
        _switchTurnProgress = 0;
        _switchTurn = Engine::Tween::To([self] { return self.Get() ? self.Get()->_switchTurnProgress : 1.0f; },
                                        [self](float v) {
                                            if (GamePlayController* c = self.Get()) c->_switchTurnProgress = v;
                                        },
                                        1.0f, SWITCH_ROTATION_TIME)
                          .SetEase(Engine::Ease::Linear)
                          .SetUpdate(true)
                          .SetTarget(this, Lifetime())
                          .OnKill(done);
    }
}

// ---- Pausing ------------------------------------------------------------------------------------------------

// Once the level is won or lost its outcome owns the screen: the table refuses a pause then, since a pause
// popup opened under the lose popup, or over the win leaving the scene, would hand play back by its Continue.
// Entering Paused stops time and raises onPaused, which opens the pause popup.
void GamePlayController::Pause() { Fire(LevelEvent::Pause); }

void GamePlayController::Resume() { Fire(LevelEvent::Resume); }

void GamePlayController::TogglePause() {
    // Only Paused leads to a resume; from any other state this asks for a pause, which may be
    // refused.
    if (levelState() == LevelState::Paused) {
        Resume();
    } else {
        Pause();
    }
}

// Stops time scale, tweens and routines together, for the whole engine. The flag lets OnDestroy
// tell whether they still have to be started again.
void GamePlayController::LogicalPause() {
    _logicallyPaused = true;
    Engine::Time::SetTimeScale(0);
    Engine::Tweens::PauseAll();
    Engine::Routines::PauseAll();
}

void GamePlayController::LogicalResume() {
    _logicallyPaused = false;
    // The scale goes back to 1 and not to an earlier value, so another time scale set before the
    // pause is not restored.
    Engine::Time::SetTimeScale(1);
    Engine::Tweens::PlayAll();
    Engine::Routines::ResumeAll();
}

void GamePlayController::PauseForCinematic(bool isPause) {
    if (isPause) {
        // If the cinematic start is refused, the ball's movement is left alone as well.
        if (!Fire(LevelEvent::CinematicStart)) return;
        if (CharacterController* ball = controlCharacter.Get()) ball->CancelAllMove();
    } else {
        Fire(LevelEvent::CinematicEnd);
    }
}

void GamePlayController::MagnetCallback(bool active) {
    CharacterController* r = red.Get();
    CharacterController* b = blue.Get();
    // Both balls get the magnet, not just the controlled one, and one named ball is enough to skip
    // the scene search below.
    if (r) r->ActiveMagnetic(active);
    if (b) b->ActiveMagnetic(active);
    if (r || b) return;
    // A scene that names neither ball (a fixture): every ball in it.
    for (Engine::GameObject* root : Engine::SceneManager::ActiveScene().roots()) {
        for (CharacterController* ball : root->GetComponentsInChildren<CharacterController>(true)) {
            ball->ActiveMagnetic(active);
        }
    }
}

void GamePlayController::ShowHand(bool active) {
    if (Engine::GameObject* h = hand.Get()) h->SetActive(active);
}

// ---- Death and revival -------------------------------------------------------------------------------------

void GamePlayController::CharacterDie(CharacterController* dying) {
    // The reported ball is left in _reportedDying for the overload without arguments, which takes
    // it from there. A null report makes that overload fall back to the controlled ball.
    _reportedDying = dying ? dying->SelfRef<CharacterController>() : Engine::Ref<CharacterController>();
    CharacterDie();
}

void GamePlayController::CharacterDie() {
    Engine::Ref<CharacterController> dying = _reportedDying ? _reportedDying : controlCharacter;
    // Cleared before the event is tried, so a refused death cannot leave its ball behind for the
    // next call.
    _reportedDying = {};
    // Once the level is won a ball lost during the celebration costs nothing: no life, no loss, and play
    // is not handed back while the win is leaving the scene (the table refuses the death).
    if (!Fire(LevelEvent::Death)) return;
    ++_deathCount;
    spdlog::debug("GamePlayController: a ball died ({} so far)", _deathCount);
    // This stops the ball under control, which need not be the one that died.
    if (CharacterController* ball = controlCharacter.Get()) ball->CancelAllMove();
    // Counts deaths whose life is not yet paid; each sequence takes one off when its delay ends,
    // unless SpendWaitingDeaths has settled it earlier.
    ++_deathsWaiting;
    DeathSequence(dying).BindTo(*this);
}

bool GamePlayController::DeathWaiting() const {
    const LevelState state = levelState();
    // The count alone is not enough, since it can still be above zero after a revive or a win. A
    // pause opened over the death wait still counts as waiting.
    return _deathsWaiting > 0 &&
           (state == LevelState::Dying || (state == LevelState::Paused && _machine.behindPause() == LevelState::Dying));
}

Engine::Task GamePlayController::DeathSequence(Engine::Ref<CharacterController> dying) {
    co_await Engine::Delay(REVIVE_DELAY);
    // The count may already be zero if a restart or a way home paid for this death during the
    // delay.
    if (_deathsWaiting > 0) --_deathsWaiting;
    if (!Accepts(LevelEvent::Revive)) co_return;  // won or left while this ball lay dead
    CharacterController* ball = dying.Get();
    if (ball && !ball->IsDie()) co_return;  // already brought back (the lose popup's revive): nothing to pay
    // Lives are checked before one is taken: a death with one life left uses it and still revives
    // the ball, and the next death loses the level.
    if (UserDataController::GetTotalLife() <= 0) {
        // Both balls lost within the delay make one loss, not two popups (the second is refused).
        Lose();
        co_return;
    }
    if (level > 0) UserDataController::UpdateLife(-1);  // the life counter shows it
    // Play goes on once no other ball still lies in its wait; until then this one comes back unseen by the
    // table, and the level stays in the death wait.
    if (_deathsWaiting == 0) Fire(LevelEvent::Revive);
    // When two balls die close together the count is 2. The first to wake leaves 1 and revives its
    // ball without the Revive event; the second leaves 0 and fires it. A dying ball that no longer
    // exists is replaced by the controlled one.
    ReviveBall(ball ? ball : controlCharacter.Get());
}

void GamePlayController::SetCharacterRevive() {
    // The event goes first, so a refused revive touches no ball. No life is taken on this path.
    if (!Fire(LevelEvent::Revive)) return;
    // Every ball that lies dead comes back (two can be lost before the level is); with none dead, the
    // controlled ball is revived as before.
    bool revived = false;
    for (CharacterController* ball : {red.Get(), blue.Get()}) {
        if (ball && ball->IsDie()) {
            ReviveBall(ball);
            revived = true;
        }
    }
    if (!revived) ReviveBall(controlCharacter.Get());
}

void GamePlayController::ReviveBall(CharacterController* ball) {
    if (!ball) {
        // Without a ball no animation will report back, so the end of the revival is reported at
        // once; otherwise the level would go on waiting for it.
        Fire(LevelEvent::Revived);
        return;
    }
    Engine::Ref<GamePlayController> self = SelfRef<GamePlayController>();
    ball->Revive([self] {
        if (GamePlayController* c = self.Get()) c->Fire(LevelEvent::Revived);
    });
}

// ---- Outcomes ------------------------------------------------------------------------------------------------

Engine::Task GamePlayController::Win() {
    // The first call takes GatesOpen and later ones end here, so only one delay leads to ForceWin.
    if (!Fire(LevelEvent::GatesOpen)) co_return;
    if (CharacterController* ball = controlCharacter.Get()) ball->CancelAllMove();
    co_await Engine::Delay(WIN_DELAY);
    ForceWin();
}

void GamePlayController::ForceWin() {
    // Runs before the event is tried, so the ball stops even when the win is refused.
    if (CharacterController* ball = controlCharacter.Get()) ball->CancelAllMove();
    // The outcome is stored and the scene left once per run, however often it is asked for.
    if (!Fire(LevelEvent::Win)) return;
    for (CharacterController* ball : {red.Get(), blue.Get()}) {
        if (!ball) continue;
        ball->PlayWinAnim();
        // The effect is created without a parent at each ball's position plus the offset, so it
        // does not move with the ball.
        if (winEffect) winEffect.Instantiate(nullptr, ball->transform().position() + WIN_EFFECT_OFFSET);
    }
    if (level <= 0) {
        // Not a numbered level (a test or showcase scene): nothing to store and no level to go on to.
        spdlog::debug("GamePlayController: both balls are home in '{}'", gameObject().name);
        return;
    }
    Vantor::Services::AnalyticsLogEvent::LogLevelWin(level);

    Engine::Ref<GamePlayController> self = SelfRef<GamePlayController>();
    // Both conditions must hold. A player whose stored level has reached FIRST_PASS_BELOW_LEVEL
    // and who replays an early level takes the normal way to the menu.
    const bool firstPass =
        level <= FIRST_PASS_LAST_LEVEL && UserDataController::GetCurrentLevel() < FIRST_PASS_BELOW_LEVEL;
    // The normal way stores the win now, before jingle and ad. The first pass stores its coins and
    // level only in FinishWinFirstPass, after both.
    if (!firstPass) UserDataController::SetLevelWin(level, LevelCoins::Total());
    auto afterJingle = [self, firstPass] {
        // The ad's result is ignored: whatever it reports, the callback moves on. The controller
        // is looked up again because the scene may have gone by then.
        Vantor::Services::Ad::NetWorkHelper::ShowInterstitialAd([self, firstPass](bool) {
            GamePlayController* c = self.Get();
            if (!c) return;
            if (firstPass) {
                c->FinishWinFirstPass();
            } else {
                c->FinishWinToMenu();
            }
        });
    };
    if (auto* sound = Sound::SoundGamePlayController::Instance()) {
        // The rest of the win hangs on the jingle's callback; with no sound controller it runs
        // directly, so a silent scene still finishes.
        sound->PlayWinSound(afterJingle);
    } else {
        afterJingle();
    }
}

void GamePlayController::FinishWinFirstPass() {
    UserDataController::UpdateCoin(LevelCoins::Total());
    // The UpdateLevel call inside the argument is what stores the progress, so removing this
    // analytics line would also stop the level from advancing. It must run before GetCurrentLevel
    // below, which picks the scene to load.
    Vantor::Services::AnalyticsLogEvent::SerUserMaxLevel(UserDataController::UpdateLevel(level));
    UserDataController::ClearPreviousLevelData();
    LoadSceneController::LoadLevel(UserDataController::GetCurrentLevel());
}

void GamePlayController::FinishWinToMenu() { LoadSceneController::LoadMenu(); }

void GamePlayController::Lose() {
    // Losing takes two events: OutOfLives now, which shuts out a second loss, and LoseShown once
    // the jingle is over.
    if (!Fire(LevelEvent::OutOfLives)) return;
    if (level > 0) Vantor::Services::AnalyticsLogEvent::LogLevelLose(level);
    Engine::Ref<GamePlayController> self = SelfRef<GamePlayController>();
    auto stop = [self] {
        GamePlayController* c = self.Get();
        if (!c) return;
        // Entering Lost stops time and raises onLost, which opens the lose popup.
        if (!c->Fire(LevelEvent::LoseShown)) return;  // revived while the jingle played
        // Reached only if the loss still stands after the jingle.
        if (CharacterController* ball = c->controlCharacter.Get()) ball->CancelAllMove();
    };
    if (auto* sound = Sound::SoundGamePlayController::Instance()) {
        sound->PlayLoseSound(stop);
    } else {
        stop();
    }
}

void GamePlayController::UnlockAllLevel() {
    ++countClick;
    const int threshold = Engine::Settings::GetInt(UNLOCK_PRESSES_SETTING, DEFAULT_UNLOCK_PRESSES);
    // The comparison is strict: with a threshold of 5 the sixth press unlocks, and every press
    // after it calls the unlock again.
    if (countClick > threshold) UserDataController::ForceUpdateLevel();
}

bool GamePlayController::SpendWaitingDeaths() {
    for (; _deathsWaiting > 0; --_deathsWaiting) {
        // Returns false at the first death that cannot be paid, leaving it in the count. With two
        // deaths waiting and one life, the first takes the life and the second fails with the
        // count at 1. Unnumbered scenes lose no life but still need one to pass.
        if (UserDataController::GetTotalLife() <= 0) return false;
        if (level > 0) UserDataController::UpdateLife(-1);
    }
    return true;
}

bool GamePlayController::Restart() {
    // A death already happened counts: the life its wait was to take is taken now, and with none left the
    // restart is the loss that wait would have been.
    if (!SpendWaitingDeaths()) {
        // The caller gets false and must not reload, as the level is now on its way to the lose
        // popup.
        Lose();
        return false;
    }
    return Fire(LevelEvent::Restart);
}

bool GamePlayController::Home() {
    // Leaving for the menu during a death wait pays for that death too; with no life left it is the loss's
    // own way home, which costs nothing more.
    if (Fire(LevelEvent::Home)) {
        // The result is ignored because leaving has already been accepted. Paying after the event
        // means a refused Home costs no life.
        SpendWaitingDeaths();
        return true;
    }
    return false;
}

// Only reports whether skipping is accepted; loading another scene is left to the caller.
bool GamePlayController::Skip() { return Fire(LevelEvent::Skip); }

void GamePlayController::ResetLevel() {
    // The scene is reloaded only after an accepted restart, so unpaid deaths or a refusal keep the
    // present one.
    if (!Restart()) return;
    const Engine::Scene* scene = gameObject().scene();
    Engine::SceneManager::LoadScene(scene ? scene->name() : Engine::SceneManager::ActiveScene().name());
}

namespace {

// A control button field: an object id, whose object must hold an on-screen control (checked at load, with
// the loader's file / object / field message).
void RegisterControlField(Engine::TypeBuilder<GamePlayController>& r, const std::string& name,
                          Engine::Ref<Engine::GameObject> GamePlayController::*member) {
    // Installs a custom reader under the field's name: it reads the reference as usual and then
    // adds the check for a control.
    r.type().fields[name] = [member](Engine::Component& c, const nlohmann::json& v, const Engine::ReadContext& ctx) {
        Engine::Ref<Engine::GameObject>& out = static_cast<GamePlayController&>(c).*member;
        Engine::FieldCodec<Engine::Ref<Engine::GameObject>>::Read(v, out, ctx);
        if (!v.is_string()) return;
        // The check is deferred because the id may name an object that has not been loaded yet. It
        // keeps a reference to the component's own field, so the component must stay in place
        // until the deferred checks have run.
        ctx.Defer([&out, id = v.get<std::string>()](const Engine::ReadContext& later) {
            const Engine::GameObject* object = out.Get();
            // An id that leads to no object is not reported here; this check covers only objects
            // that lack a control.
            if (object && !LevelControls::IsControl(*object)) later.Fail("object '" + id + "' has no control button");
        });
    };
}

}  // namespace

}  // namespace GamePlay

TWINROLL_COMPONENT(GamePlay::GamePlayController, "GamePlayController") {
    using GamePlay::GamePlayController;
    r.Field("controlCharacter", &GamePlayController::controlCharacter)
        .Field("red", &GamePlayController::red)
        .Field("blue", &GamePlayController::blue)
        .Field("hand", &GamePlayController::hand)
        .Field("levelText", &GamePlayController::levelText)
        .Field("controlObject", &GamePlayController::controlObject)
        .Field("imgChangeCharacter", &GamePlayController::imgChangeCharacter)
        .Field("redImg", &GamePlayController::redImg)
        .Field("blueImg", &GamePlayController::blueImg)
        .Field("pauseButton", &GamePlayController::pauseButton)
        .Field("cameraStick", &GamePlayController::cameraStick)
        .Field("winEffect", &GamePlayController::winEffect)
        .Method("Pause", &GamePlayController::Pause)
        .Method("Resume", &GamePlayController::Resume)
        .Method("TogglePause", &GamePlayController::TogglePause)
        .Method("ShowHand", &GamePlayController::ShowHand)
        .Method("MoveLeft", &GamePlayController::MoveLeft)
        .Method("MoveRight", &GamePlayController::MoveRight)
        .Method("Jump", &GamePlayController::Jump)
        .Method("EndMoveLeft", &GamePlayController::EndMoveLeft)
        .Method("EndMoveRight", &GamePlayController::EndMoveRight)
        .Method("SwitchCharacter", &GamePlayController::SwitchCharacter)
        .Method("SetCharacterRevive", &GamePlayController::SetCharacterRevive)
        .Method("ForceWin", &GamePlayController::ForceWin)
        .Method("UnlockAllLevel", &GamePlayController::UnlockAllLevel)
        .Method("ResetLevel", &GamePlayController::ResetLevel);
    // These four are registered apart from the plain fields, so a wrong object is reported at load
    // and not first as a warning in WireControls.
    GamePlay::RegisterControlField(r, "moveLeft", &GamePlayController::moveLeft);
    GamePlay::RegisterControlField(r, "moveRight", &GamePlayController::moveRight);
    GamePlay::RegisterControlField(r, "jump", &GamePlayController::jump);
    GamePlay::RegisterControlField(r, "changeTarget", &GamePlayController::changeTarget);
}
