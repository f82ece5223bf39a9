// The level controller in a small level scene built in code: the level number, gates and the hint hand,
// switching balls, commands by state, death and revival with lives, the loss and the two ways a win ends.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/async/routines.h"
#include "engine/camera/camera_cinematics.h"
#include "engine/camera/camera_rig_2d.h"
#include "engine/content/scene_loader.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/audio/sound_game_play_controller.h"
#include "game/level_play/ball_world.h"
#include "game/level_play/level_coins.h"
#include "game/level_play/move_camera.h"
#include "game/ui/coin_collector.h"
#include "game/ui/custom_button.h"
#include "game/ui/game_play_popup_controller.h"
#include "game/ui/life_controller.h"
#include "game/ui/lose_popup.h"
#include "game/ui/magnetic_controller.h"

namespace BallTest {
namespace {

using Engine::SceneManager;
using UserDataModel::UserDataController;

// Each test loads a level scene by name through a builder that calls back into the fixture, so the
// pointers below refer to the scene loaded last. The tests then drive the controller through its
// public commands or by damaging a ball, step frames, and read the state, the balls, the stored
// user data or the active scene's name.
class LevelControllerTest : public BallWorld {
protected:
    void SetUp() override {
        BallWorld::SetUp();
        // Needs the store that the base class has just opened.
        UserDataController::LoadUserData();
        // The two scenes a win can lead to, each with a single object; tests recognise them by
        // scene name.
        SceneManager::RegisterBuilder("Level 2", [](Engine::Scene& s) { GameObject::CreateIn(s, "Next Level"); });
        SceneManager::RegisterBuilder("Menu", [](Engine::Scene& s) { GameObject::CreateIn(s, "Menu Root"); });
    }
    void TearDown() override {
        // The level builders capture this fixture, so one left registered would call into a
        // destroyed object. The list has to cover each level name the tests load.
        for (const char* name : {"Level 1", "Level 2", "Level 3", "Level 6", "Level 12", "Menu"}) {
            SceneManager::UnregisterBuilder(name);
        }
        // The callback is static and would otherwise stay set for the next test.
        UIController::MagneticController::magnetCallback = {};
        BallWorld::TearDown();
    }

    // Loads a level scene with a camera rig, the two balls on a floor with a checkpoint each, the
    // controller (blue under control), the coin total, the life counter, the sounds, the switch button,
    // the look-around and the popup registry with its lose popup.
    void LoadLevel(const std::string& name) {
        // Replaces a builder already registered under the name, which the Level 2 test relies on.
        // Loading again within a test builds everything anew and points the members at the new
        // objects.
        SceneManager::RegisterBuilder(name, [this](Engine::Scene&) { Build(); });
        ASSERT_TRUE(SceneManager::LoadSceneNow(name));
        Frames(1);  // the first frame wires the controls and starts play
    }

    void Build() {
        MakeGround({0, -0.5f}, {200, 1});
        GameObject* cam = GameObject::Create("Main Camera");
        cam->transform().SetPosition({0, 2, -10});
        cam->AddComponent<Engine::Camera>()->orthographicSize = 6;
        rig = cam->AddComponent<Engine::CameraRig2D>();
        rig->boundaries = {.useLeft = true, .useRight = true, .left = -12, .right = 40};
        cam->AddComponent<Engine::CameraCinematics>();

        red = MakeBall("Red", {-3, BALL_RADIUS});
        blue = MakeBall("Blue", {3, BALL_RADIUS});
        // The checkpoints lie at y = 1, half a unit above a resting ball's centre, so a revived
        // ball first drops onto the floor. Their x also differs from where the balls start, so a
        // revival shows in the position.
        redCp = MakeCheckPoint({-6, 1});
        blueCp = MakeCheckPoint({6, 1});
        rig->AddCameraTarget(red.object);  // the controller is to replace this with the blue ball

        hand = GameObject::Create("Hand");
        hand->SetActive(false);
        Engine::RectTransform& ui = Engine::RectTransform::Create("UI", nullptr);
        levelText = Engine::RectTransform::Create("LevelText", &ui.gameObject()).gameObject().AddComponent<Engine::Text>();
        switchFace = Engine::RectTransform::Create("Face", &ui.gameObject()).gameObject().AddComponent<Engine::Image>();
        tinted = Engine::RectTransform::Create("Left", &ui.gameObject()).gameObject().AddComponent<Engine::Image>();
        switchButton = Engine::RectTransform::Create("Switch", &ui.gameObject())
                           .gameObject()
                           .AddComponent<UIController::CustomButton>();
        popups = Engine::RectTransform::Create("Popups", &ui.gameObject())
                     .gameObject()
                     .AddComponent<UIController::GamePlayPopupController>();
        GameObject& loseObject = Engine::RectTransform::Create("LosePopup", &popups->gameObject()).gameObject();
        auto* lose = loseObject.AddComponent<UIController::Popup::LosePopup>();
        // Hidden until a loss shows it; LosePopupShown reads exactly this flag.
        loseObject.SetActive(false);
        popups->losePopup = lose->SelfRef<UIController::Popup::LosePopup>();

        GameObject* levelObject = GameObject::Create("Level");
        controller = levelObject->AddComponent<GamePlayController>();
        controller->red = red.controller->SelfRef<CharacterController>();
        controller->blue = blue.controller->SelfRef<CharacterController>();
        // Control begins with blue, so red is the ball that the first switch hands over to.
        controller->controlCharacter = controller->blue;
        controller->hand = hand->SelfRef();
        controller->levelText = levelText->SelfRef<Engine::Text>();
        controller->imgChangeCharacter = switchFace->SelfRef<Engine::Image>();
        // One image is enough to see the tint that follows the controlled ball.
        controller->controlObject = {tinted->SelfRef<Engine::Image>()};
        controller->redImg = "face_red";
        controller->blueImg = "face_blue";
        controller->changeTarget = switchButton->gameObject().SelfRef();
        coins = levelObject->AddComponent<CoinCollector>();
        levelObject->AddComponent<UIController::LifeController>();
        look = levelObject->AddComponent<MoveCamera>();

        sound = levelObject->AddComponent<Sound::SoundGamePlayController>();
        // A win waits for its sound before it leaves the level, so short clips keep the tests
        // short.
        sound->winSounds = {Clip("win", 0.3f)};
        sound->loseSound = {Clip("lose", 0.3f)};
        sound->ballWinSound = Clip("ball_win", 0.1f);
        sound->buttonChangeTargetSound = switchSound;
    }

    // Steps frames until done() holds, at most maxFrames; true when it did.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // once more after the last. The default 600 frames are ten seconds.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // Pooled effect players that were handed the switch sound.
    int SwitchSoundsPlayed() const {
        // Counts players by the clip they hold, not by whether they still play, so a sound that
        // has ended is counted too.
        int n = 0;
        for (auto& ref : sound->simpleAudioList) {
            Sound::SimpleAudio* a = ref.Get();
            if (a && a->Source() && a->Source()->clip() == switchSound) ++n;
        }
        return n;
    }

    // UpdateLife takes a difference: going from 5 lives to 1 passes -4.
    void SetLives(int64_t lives) { UserDataController::UpdateLife(lives - UserDataController::GetTotalLife()); }

    // False as well when there is no popup to refer to.
    bool LosePopupShown() const {
        auto* lose = popups->losePopup.Get();
        return lose && lose->gameObject().activeSelf();
    }

    GamePlayController* controller = nullptr;
    Engine::CameraRig2D* rig = nullptr;
    Ball red, blue;
    CheckPoint* redCp = nullptr;
    CheckPoint* blueCp = nullptr;
    GameObject* hand = nullptr;
    Engine::Text* levelText = nullptr;
    Engine::Image* switchFace = nullptr;
    Engine::Image* tinted = nullptr;
    UIController::CustomButton* switchButton = nullptr;
    UIController::GamePlayPopupController* popups = nullptr;
    CoinCollector* coins = nullptr;
    MoveCamera* look = nullptr;
    Sound::SoundGamePlayController* sound = nullptr;
    // Half a second long, so the first click's sound is still playing when a second click follows
    // ten frames later, and the two need separate players.
    std::shared_ptr<Engine::AudioClip> switchSound = Clip("change_target", 0.5f);
};

TEST_F(LevelControllerTest, ALevelSceneNamesItsNumberShowsItsNameAndFollowsTheBlueBall) {
    // A number of two digits shows that all of it is read from the scene name, not just one digit.
    LoadLevel("Level 12");
    EXPECT_EQ(controller->level, 12);
    EXPECT_EQ(levelText->text, "Level 12");
    // A size of 1 means the red target that Build added was replaced, not joined.
    ASSERT_EQ(rig->cameraTargets.size(), 1u);
    EXPECT_EQ(rig->cameraTargets[0].target.Get(), blue.object);
    EXPECT_EQ(controller->gameState(), GameState::Playing);
}

TEST_F(LevelControllerTest, BothGatesOpenAtOnceWinButAGateLeftBeforeTheOtherOpensDoesNot) {
    LoadLevel("Level 6");
    controller->OpenGate("Blue");
    controller->CloseGate("Blue");  // blue rolled back out
    controller->OpenGate("Red");
    // A full second, so that a win which is merely delayed would show up here.
    Frames(60);
    EXPECT_EQ(controller->gameState(), GameState::Playing);

    controller->OpenGate("Blue");
    // The state turns to End within the OpenGate call itself, while the scene changes only some
    // frames later.
    EXPECT_EQ(controller->gameState(), GameState::End);
    EXPECT_TRUE(RunUntil([] { return SceneManager::ActiveScene().name() == "Menu"; }));
}

TEST_F(LevelControllerTest, TheHintHandShowsForOneBallHomeOnLevelsTwoToFiveOnly) {
    struct Case {
        const char* scene;
        bool handShown;
    };
    // One level inside the range and the first one past it.
    for (const Case& c : {Case{"Level 3", true}, Case{"Level 6", false}}) {
        LoadLevel(c.scene);
        controller->OpenGate("Blue");
        EXPECT_EQ(hand->activeSelf(), c.handShown) << c.scene;
        // The hand must be off after the switch on both levels, whether or not it was showing
        // before.
        controller->SwitchCharacter();  // handing over hides it again
        EXPECT_FALSE(hand->activeSelf()) << c.scene;
    }
}

TEST_F(LevelControllerTest, SwitchingHandsControlTintsTheControlsTurnsTheFaceAndMovesTheCamera) {
    LoadLevel("Level 6");
    // Control, tint, sprite and camera target change within the call and are checked before a
    // frame runs; only the turn of the face takes time.
    controller->SwitchCharacter();
    EXPECT_EQ(controller->controlCharacter.Get(), red.controller);
    EXPECT_EQ(tinted->color, Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(switchFace->sprite, "face_red");
    EXPECT_EQ(rig->cameraTargets[0].target.Get(), red.object);
    EXPECT_TRUE(RunUntil([&] { return !controller->isChangingCharacter(); }));
    // The face ends half a turn round.
    EXPECT_NEAR(switchFace->rectTransform().transform().localRotation(), 180.0f, 0.01f);

    controller->SwitchCharacter();
    EXPECT_EQ(controller->controlCharacter.Get(), blue.controller);
    // Blue's tint is cyan, with green and blue both at full.
    EXPECT_EQ(tinted->color, Engine::Color(0, 1, 1, 1));
    EXPECT_EQ(switchFace->sprite, "face_blue");
    EXPECT_EQ(rig->cameraTargets[0].target.Get(), blue.object);
}

TEST_F(LevelControllerTest, TwoClicksWithinTheTurnSwitchOnceAndBothAreHeard) {
    LoadLevel("Level 6");
    switchButton->onClick.Invoke();
    Frames(10);  // well inside the 0.35 s turn
    switchButton->onClick.Invoke();
    // The second click came while the turn was still running and was refused. Had it counted,
    // control would be back with blue.
    EXPECT_EQ(controller->controlCharacter.Get(), red.controller);
    Frames(1);
    EXPECT_EQ(SwitchSoundsPlayed(), 2);
}

TEST_F(LevelControllerTest, TheTurnRunsInRealTimeSoAPausedLevelDoesNotHoldItBack) {
    LoadLevel("Level 6");
    controller->SwitchCharacter();
    Engine::Time::SetTimeScale(0);
    // At time scale 0 a turn in scaled time would never end. Thirty frames are half a second,
    // enough for the turn of 0.35 s.
    EXPECT_TRUE(RunUntil([&] { return !controller->isChangingCharacter(); }, 30));
}

TEST_F(LevelControllerTest, ABallInTheAirKeepsControlButTheClickIsStillHeard) {
    LoadLevel("Level 6");
    // A centre at 4 is 3.5 units above its resting height, so three frames later the ball is still
    // falling.
    blue.object->transform().SetPosition({3, 4, 0});  // dropped from above the floor
    Frames(3);
    ASSERT_TRUE(blue.controller->IsJumping());
    switchButton->onClick.Invoke();
    EXPECT_EQ(controller->controlCharacter.Get(), blue.controller);
    Frames(1);
    EXPECT_EQ(SwitchSoundsPlayed(), 1);
}

TEST_F(LevelControllerTest, PressesWorkOnlyWhilePlayingButReleasesAlwaysPass) {
    LoadLevel("Level 6");
    // Each state other than Playing, with a press and a switch tried in each.
    for (GameState state : {GameState::None, GameState::Pause, GameState::End}) {
        controller->SetGameState(state);
        controller->MoveRight();
        controller->SwitchCharacter();
        Frames(1);
        EXPECT_EQ(blue.movement->moveDirection, MoveDirection::None) << int(state);
        EXPECT_EQ(controller->controlCharacter.Get(), blue.controller) << int(state);
    }
    controller->SetGameState(GameState::Playing);
    controller->MoveRight();
    Frames(1);
    EXPECT_EQ(blue.movement->moveDirection, MoveDirection::Right);
    controller->SetGameState(GameState::Pause);
    // If a release were refused during a pause, the ball would still be rolling when play resumed,
    // with no finger on the button.
    controller->EndMoveRight();
    Frames(1);
    EXPECT_EQ(blue.movement->moveDirection, MoveDirection::None);
}

TEST_F(LevelControllerTest, WithOneLifeADeathCostsItAndRevivesAtTheCheckpointThenTheNextDeathLoses) {
    LoadLevel("Level 6");
    SetLives(1);
    // The first argument is the checkpoint to come back to. The ball has one hit point, so one
    // point of damage kills it.
    blue.controller->Damage(blueCp, {}, 1);
    // The level holds commands from the moment of death until the revival is over.
    EXPECT_EQ(controller->gameState(), GameState::Pause);
    ASSERT_TRUE(RunUntil([&] { return controller->gameState() == GameState::Playing; }));
    EXPECT_FALSE(blue.controller->IsDie());
    EXPECT_NEAR(blue.position().x, 6, 0.05f);  // back at its checkpoint (and dropped onto the floor)
    // The death took the only life, which makes the next one a loss.
    EXPECT_EQ(UserDataController::GetTotalLife(), 0);

    Frames(30);
    blue.controller->Damage(blueCp, {}, 1);
    ASSERT_TRUE(RunUntil([&] { return controller->gameState() == GameState::End; }));
    // A loss freezes time, unlike a win, which lets it run on.
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(LosePopupShown());
    EXPECT_TRUE(blue.controller->IsDie());

    // The lose popup's paid revive brings the same ball back and the level goes on.
    controller->LogicalResume();
    // The loss left the time scale at 0, so the level is resumed before the revival is asked for.
    controller->SetCharacterRevive();
    EXPECT_TRUE(RunUntil([&] { return controller->gameState() == GameState::Playing; }));
    EXPECT_FALSE(blue.controller->IsDie());
}

TEST_F(LevelControllerTest, TheBallThatDiedIsRevivedEvenWhenItIsNotTheControlledOne) {
    LoadLevel("Level 6");
    // Blue has control here, so a revival that looked only at the controlled ball would leave red
    // dead.
    red.controller->Damage(redCp, {}, 1);
    ASSERT_TRUE(RunUntil([&] { return controller->gameState() == GameState::Playing; }));
    EXPECT_FALSE(red.controller->IsDie());
    // Red started at -3, so -6 can only be its checkpoint.
    EXPECT_NEAR(red.position().x, -6, 0.05f);
    EXPECT_EQ(controller->controlCharacter.Get(), blue.controller);
}

TEST_F(LevelControllerTest, BothBallsLostWithNoLivesLeftMakeOneLossAndThePaidReviveBringsBothBack) {
    LoadLevel("Level 6");
    SetLives(0);
    blue.controller->Damage(blueCp, {}, 1);
    // Half a second apart, so red's wait is still running when blue's ends in the loss.
    Frames(30);
    red.controller->Damage(redCp, {}, 1);
    ASSERT_TRUE(RunUntil([&] { return LosePopupShown(); }));
    // The delay and three seconds more, at 60 frames a second.
    Frames(static_cast<int>((GamePlayController::REVIVE_DELAY + 3.0f) * 60));  // red's own delay runs out too
    EXPECT_EQ(popups->stack().size(), 1u) << "one lose popup on the stack";

    controller->LogicalResume();
    // One call has to bring back both balls, not only the one whose death made the loss.
    controller->SetCharacterRevive();
    EXPECT_TRUE(RunUntil([&] { return controller->gameState() == GameState::Playing; }));
    EXPECT_FALSE(blue.controller->IsDie());
    EXPECT_FALSE(red.controller->IsDie());
}

TEST_F(LevelControllerTest, ABallLostWhileTheWinIsUnderWayCostsNoLifeAndLosesNothing) {
    // With one life an ordinary death would cost it, and with none it would lose the level;
    // neither may happen once the level is won.
    for (int64_t lives : {1, 0}) {
        LoadLevel("Level 6");
        // Set after loading, because Build installs a clip of only 0.3 seconds.
        sound->winSounds = {Clip("long_win", 5.0f)};  // the level stays on screen past the revive delay
        SetLives(lives);
        controller->OpenGate("Red");
        controller->OpenGate("Blue");
        Frames(1);
        red.controller->Damage(redCp, {}, 1);  // a hazard reaches a ball standing in its gate
        Frames(static_cast<int>((GamePlayController::REVIVE_DELAY + 1.0f) * 60));
        // Were the level already left, the checks below would say nothing about the death.
        ASSERT_EQ(SceneManager::ActiveScene().name(), "Level 6") << lives;
        EXPECT_EQ(UserDataController::GetTotalLife(), lives);
        EXPECT_EQ(controller->gameState(), GameState::End) << lives;
        EXPECT_FALSE(LosePopupShown()) << lives;
        // Still running: the freeze that comes with a loss has not happened.
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f) << lives;
        EXPECT_TRUE(RunUntil([] { return SceneManager::ActiveScene().name() == "Menu"; })) << lives;
    }
}

TEST_F(LevelControllerTest, WinningLevelOneOnAFirstPassGoesStraightToLevelTwoWithTheCoins) {
    LoadLevel("Level 1");
    // Read before the coins are collected, so the check below measures only what this level adds.
    const int64_t before = UserDataController::GetCurrentCoin();
    GamePlay::LevelCoins::Collect(40, {});
    controller->OpenGate("Red");
    controller->OpenGate("Blue");
    controller->OpenGate("Blue");  // a second report changes nothing
    ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveScene().name() == "Level 2"; }));
    EXPECT_EQ(UserDataController::GetCurrentCoin(), before + 40);
    EXPECT_EQ(UserDataController::GetCurrentLevel(), 2);
    // On this path the coins are paid at once, so no result is left waiting for the menu to show.
    EXPECT_EQ(UserDataController::GetLastLevelData(), nullptr);
    // Two more seconds, in which the repeated gate report could still cause a second scene change.
    Frames(120);
    EXPECT_EQ(SceneManager::ActiveScene().name(), "Level 2");
}

TEST_F(LevelControllerTest, WinningLevelTwoPastTheEarlyLevelsStoresTheResultAndOpensTheMenu) {
    // Makes this a replay: the player has already reached level 6 when level 2 is won.
    UserDataController::GetUserInfo().currentLevel = 6;
    UserDataController::SaveData();
    LoadLevel("Level 2");
    const int64_t before = UserDataController::GetCurrentCoin();
    GamePlay::LevelCoins::Collect(25, {});
    controller->OpenGate("Blue");
    controller->OpenGate("Red");
    ASSERT_TRUE(RunUntil([] { return SceneManager::ActiveScene().name() == "Menu"; }));
    const auto* last = UserDataController::GetLastLevelData();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->lastLevelWin, 2);
    // The coins wait in the stored result, where the test above had them added to the total.
    EXPECT_EQ(last->lastCoin, 25);
    EXPECT_EQ(UserDataController::GetCurrentCoin(), before);  // the win popup grants them
    // Winning an earlier level again must not set progress back.
    EXPECT_EQ(UserDataController::GetCurrentLevel(), 6);
}

TEST_F(LevelControllerTest, TheCameraStickStopsTheBallAndHoldsCommandsUntilReleased) {
    LoadLevel("Level 6");
    controller->cameraStick = {};
    controller->MoveLeft();
    Frames(1);
    ASSERT_EQ(blue.movement->moveDirection, MoveDirection::Left);
    look->OnPointerDown();
    EXPECT_EQ(controller->gameState(), GameState::Pause);
    // Pausing alone is not enough: the ball was rolling left and has to be stopped as well.
    Frames(1);
    EXPECT_EQ(blue.movement->moveDirection, MoveDirection::None);
    // A press made while looking around is refused, not kept for later.
    controller->MoveLeft();
    Frames(1);
    EXPECT_EQ(blue.movement->moveDirection, MoveDirection::None);
    look->OnPointerUp();
    EXPECT_EQ(controller->gameState(), GameState::Playing);
}

TEST_F(LevelControllerTest, LookingAroundDuringADeathDoesNotGiveControlBackEarly) {
    LoadLevel("Level 6");
    blue.controller->Damage(blueCp, {}, 1);
    // Two reasons to hold the level now overlap, the death and the look-around. Letting go of the
    // stick may end only its own.
    look->OnPointerDown();
    Frames(10);
    look->OnPointerUp();
    EXPECT_EQ(controller->gameState(), GameState::Pause);
    // Still refused, since the level is waiting for the revival.
    controller->SwitchCharacter();
    EXPECT_EQ(controller->controlCharacter.Get(), blue.controller);
    EXPECT_TRUE(RunUntil([&] { return controller->gameState() == GameState::Playing; }));
    EXPECT_FALSE(blue.controller->IsDie());
}

TEST_F(LevelControllerTest, PauseStopsTimeTweensAndRoutinesAndResumeStartsThemAgain) {
    LoadLevel("Level 6");
    controller->TogglePause();
    EXPECT_EQ(controller->gameState(), GameState::Pause);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    // Routines carry a pause flag of their own besides the time scale, and both have to be set and
    // cleared together.
    EXPECT_TRUE(Engine::Routines::IsPaused());
    controller->TogglePause();
    EXPECT_EQ(controller->gameState(), GameState::Playing);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(Engine::Routines::IsPaused());
}

TEST_F(LevelControllerTest, APauseDuringACinematicGoesBackToItUnlessItEndedUnderThePause) {
    LoadLevel("Level 6");
    // A cinematic also holds time and commands, so a pause on top of it has to remember what to go
    // back to.
    controller->PauseForCinematic(true);
    controller->Pause();
    controller->TogglePause();  // Continue while the cinematic still runs
    // Continue leads back to the cinematic and not to play, so time stays at 0 and the press below
    // does nothing.
    EXPECT_EQ(controller->levelState(), LevelState::Cinematic);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    controller->MoveRight();
    Frames(1);
    EXPECT_EQ(blue.movement->moveDirection, MoveDirection::None);

    controller->Pause();
    controller->PauseForCinematic(false);  // the cinematic runs in real time and ends under the popup
    // The end of the cinematic does not lift the pause on top of it; it only changes where the
    // next Continue leads, which is now play.
    EXPECT_EQ(controller->gameState(), GameState::Pause);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    controller->TogglePause();
    EXPECT_EQ(controller->gameState(), GameState::Playing);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

TEST_F(LevelControllerTest, ALevelWonOrLostCannotBePaused) {
    LoadLevel("Level 6");
    SetLives(0);
    blue.controller->Damage(blueCp, {}, 1);
    ASSERT_TRUE(RunUntil([&] { return LosePopupShown(); }));
    controller->Pause();  // the pause button under the lose popup
    EXPECT_EQ(controller->gameState(), GameState::End);

    // The second half starts from a fresh scene, with the win in place of the loss.
    LoadLevel("Level 6");
    controller->OpenGate("Red");
    controller->OpenGate("Blue");
    controller->Pause();
    EXPECT_EQ(controller->gameState(), GameState::End);
    // A pause accepted here would freeze the win, and the menu might never open.
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(RunUntil([] { return SceneManager::ActiveScene().name() == "Menu"; }));
}

TEST_F(LevelControllerTest, WithBothBallsDownPlayGoesOnOnlyOnceTheLastIsBack) {
    LoadLevel("Level 6");
    // Three lives pay for both deaths and leave one.
    SetLives(3);
    blue.controller->Damage(blueCp, {}, 1);
    // Red dies one second after blue and so comes back about one second later. The 45 frames
    // waited below fall inside that gap.
    Frames(60);
    red.controller->Damage(redCp, {}, 1);
    ASSERT_TRUE(RunUntil([&] { return !blue.controller->IsDie(); }));
    Frames(45);  // blue's revival is over; red still lies in its wait
    ASSERT_TRUE(red.controller->IsDie());
    EXPECT_EQ(controller->gameState(), GameState::Pause);
    // The controlled ball is alive again, but the level still waits for red, so the switch is
    // refused.
    controller->SwitchCharacter();
    EXPECT_EQ(controller->controlCharacter.Get(), blue.controller);
    EXPECT_TRUE(RunUntil([&] { return controller->gameState() == GameState::Playing; }));
    EXPECT_FALSE(red.controller->IsDie());
    EXPECT_EQ(UserDataController::GetTotalLife(), 1);
}

TEST_F(LevelControllerTest, RestartingDuringTheDeathWaitCostsTheLifeThatDeathTook) {
    struct Case {
        int64_t lives;
        bool reloaded;  // else the restart is refused and the level is lost
        int64_t livesAfter;
    };
    // With two lives the restart goes through and leaves one. With none there is nothing to pay
    // with, so the level is lost instead.
    for (const Case& c : {Case{2, true, 1}, Case{0, false, 0}}) {
        SCOPED_TRACE(c.lives);
        LoadLevel("Level 6");
        SetLives(c.lives);
        GamePlayController* before = controller;
        blue.controller->Damage(blueCp, {}, 1);
        Frames(30);
        controller->ResetLevel();  // the level's restart control, tapped within the wait
        Frames(1);
        // The life is already paid one frame after the tap, well before the wait would have ended.
        EXPECT_EQ(UserDataController::GetTotalLife(), c.livesAfter);
        // A reload builds a new controller, so a changed instance is the sign that the restart
        // went through.
        EXPECT_EQ(GamePlayController::Instance() != before, c.reloaded);
        if (!c.reloaded) {
            EXPECT_TRUE(RunUntil([&] { return LosePopupShown(); }));
            EXPECT_EQ(controller->gameState(), GameState::End);
        }
    }
}

TEST_F(LevelControllerTest, GoingHomeDuringTheDeathWaitCostsTheLifeThatDeathTook) {
    for (const int64_t lives : {int64_t{2}, int64_t{0}}) {
        SCOPED_TRACE(lives);
        LoadLevel("Level 6");
        SetLives(lives);
        blue.controller->Damage(blueCp, {}, 1);
        Frames(30);
        EXPECT_TRUE(controller->Home());  // with no life left home is the loss's own way out
        // Two lives become one; none stays at none and does not go negative.
        EXPECT_EQ(UserDataController::GetTotalLife(), std::max<int64_t>(lives - 1, 0));
        Frames(150);  // the wait's end pays nothing more
        EXPECT_EQ(UserDataController::GetTotalLife(), std::max<int64_t>(lives - 1, 0));
    }
}

TEST_F(LevelControllerTest, AfterARevivalOnlyTheControlledBallShowsItsMarker) {
    LoadLevel("Level 6");
    controller->SwitchCharacter();  // Red under control
    ASSERT_TRUE(RunUntil([&] { return !controller->isChangingCharacter(); }));
    ASSERT_TRUE(red.marker->activeSelf());
    ASSERT_FALSE(blue.marker->activeSelf());
    blue.controller->Damage(blueCp, {}, 1);  // the uncontrolled ball is pushed into a hazard
    // Waiting until the figure is hidden makes the later check meaningful: the revival has to
    // bring it back.
    ASSERT_TRUE(RunUntil([&] { return !blue.visible(); }));
    ASSERT_TRUE(RunUntil([&] { return controller->gameState() == GameState::Playing; }));
    EXPECT_FALSE(blue.controller->IsDie());
    EXPECT_TRUE(blue.visible());
    // The revival shows the figure again but must leave the marker off, since red still has
    // control.
    EXPECT_FALSE(blue.marker->activeSelf());
    EXPECT_TRUE(red.marker->activeSelf());

    controller->SwitchCharacter();  // and the marker still follows control
    EXPECT_TRUE(blue.marker->activeSelf());
    EXPECT_FALSE(red.marker->activeSelf());
}

TEST_F(LevelControllerTest, TheLevelAnnouncesItsPauseResumeLossAndWinOncePerChange) {
    LoadLevel("Level 6");
    std::map<std::string, int> heard;
    // Makes a listener that adds one under its own name in the shared map.
    auto count = [&heard](const char* name) { return [&heard, name] { ++heard[name]; }; };
    controller->onPaused.AddListener(count("paused"));
    controller->onResumed.AddListener(count("resumed"));
    controller->onLost.AddListener(count("lost"));
    controller->onWon.AddListener(count("won"));

    controller->Pause();
    controller->Pause();  // already paused: nothing new
    controller->TogglePause();
    // Comparing the whole map also shows that no loss or win has been announced so far.
    EXPECT_EQ(heard, (std::map<std::string, int>{{"paused", 1}, {"resumed", 1}}));

    SetLives(0);
    blue.controller->Damage(blueCp, {}, 1);
    ASSERT_TRUE(RunUntil([&] { return controller->gameState() == GameState::End; }));
    EXPECT_EQ(heard["lost"], 1);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);

    controller->LogicalResume();
    controller->SetCharacterRevive();
    ASSERT_TRUE(RunUntil([&] { return controller->gameState() == GameState::Playing; }));
    controller->OpenGate("Red");
    controller->OpenGate("Blue");
    ASSERT_TRUE(RunUntil([&] { return heard["won"] > 0; }));
    // The counts for paused and resumed are still 1, so neither the wait after the death nor the
    // paid revival was announced as a pause or a resume.
    EXPECT_EQ(heard, (std::map<std::string, int>{{"paused", 1}, {"resumed", 1}, {"lost", 1}, {"won", 1}}));
}

TEST_F(LevelControllerTest, AControlFieldMustNameAnObjectThatHoldsAControlButton) {
    struct Case {
        const char* control;  // the components of the object the jump field names
        bool loads;
    };
    // A button is accepted, while an image alone must make the whole scene fail to load.
    for (const Case& c : {Case{R"({"type": "CustomButton"})", true}, Case{R"({"type": "Image"})", false}}) {
        // The case's component is spliced in as the second one of the object with the id ui, which
        // the controller's jump field then names.
        const std::string objects = std::string(R"(
          {"id": "ui", "name": "UI", "components": [{"type": "RectTransform"}, )") + c.control + R"(]},
          {"id": "level", "name": "Level", "components": [{"type": "GamePlayController", "jump": "ui"}]})";
        SceneManager::RegisterBuilder("Controls Room", [objects](Engine::Scene& scene) {
            Engine::SceneLoader::LoadJson(nlohmann::json::parse("{\"objects\": [" + objects + "]}"), "controls_room.json",
                                          scene);
        });
        const bool loaded = SceneManager::LoadSceneNow("Controls Room");
        // Removed here and not in TearDown, whose list does not hold this name.
        SceneManager::UnregisterBuilder("Controls Room");
        EXPECT_EQ(loaded, c.loads) << c.control;
        // The message has to name the scene's file, the field and the id it points to, so that
        // whoever edits the content can find the mistake.
        if (!c.loads) {
            const std::string error = SceneManager::LastError();
            EXPECT_NE(error.find("controls_room.json"), std::string::npos) << error;
            EXPECT_NE(error.find("GamePlayController.jump"), std::string::npos) << error;
            EXPECT_NE(error.find("'ui' has no control button"), std::string::npos) << error;
        }
    }
}

TEST_F(LevelControllerTest, TheHiddenUnlockCountsPastTheStoredThreshold) {
    // Stored before the level loads, so the controller finds it in place.
    Engine::Settings::SetInt(GamePlayController::UNLOCK_PRESSES_SETTING, 3);
    LoadLevel("Level 6");
    for (int i = 0; i < 3; ++i) controller->UnlockAllLevel();
    // The count has to go past the threshold: with 3 stored, three presses change nothing and the
    // fourth takes the reached level from 1 to 26.
    EXPECT_EQ(UserDataController::GetCurrentLevel(), 1);
    controller->UnlockAllLevel();
    EXPECT_EQ(UserDataController::GetCurrentLevel(), 26);
}

TEST_F(LevelControllerTest, TheMagnetCounterSwitchesBothBalls) {
    LoadLevel("Level 6");
    auto* magnet = GameObject::Create("Magnet Badge")->AddComponent<UIController::MagneticController>();
    magnet->magnetObj = GameObject::Create("Badge", &magnet->gameObject())->SelfRef();
    // No frame runs before the checks, so the news has to reach both balls within this call.
    UserDataController::UpdateMagnetDuration(5);  // the counter hears of it and starts
    // MakeBall leaves the area off, so being active is the work of the counter.
    EXPECT_TRUE(red.magnetArea->activeSelf());
    EXPECT_TRUE(blue.magnetArea->activeSelf());
}

}  // namespace
}  // namespace BallTest
