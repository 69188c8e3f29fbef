/*
 * Checks the object tree and the component lifecycle by building small scenes, running frames and
 * comparing the results. For the lifecycle, components append the name of each callback to one log
 * kept by the fixture, so a single list shows the order across objects and scenes. AddComponent
 * runs Awake at once, while Start, the update passes and the end-of-frame work need a frame to
 * run. Tests therefore set up their objects first, step the engine, and often clear the log before
 * the frame they look at.
 */
#include "platform/scene.h"
#include "platform/singleton.h"
#include "platform/time.h"
#include "tests/common/engine_fixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using platform::Component;
using platform::GameObject;
using platform::Scene;
using platform::Vec3;

namespace {

// Records every callback into a shared journal so order can be asserted.
struct Journal : Component {
    // The log and name come in through the constructor because Awake already writes to the log
    // inside AddComponent; fields set afterwards would be too late. The log is held by plain
    // pointer and must outlive the component.
    explicit Journal(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    void Awake() override { log_->push_back(name_ + ".Awake"); }
    void Start() override { log_->push_back(name_ + ".Start"); }
    void Update() override { log_->push_back(name_ + ".Update"); }
    void FixedUpdate() override { log_->push_back(name_ + ".FixedUpdate"); }
    void LateUpdate() override { log_->push_back(name_ + ".LateUpdate"); }
    void OnDestroy() override { log_->push_back(name_ + ".OnDestroy"); }
    std::vector<std::string>* log_;
    std::string name_;
};

// Counts exact matches and gives 0 for an entry that never came; the cast lets the result be
// compared with unsigned literals.
size_t CountOf(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

class SceneTest : public testing_common::EngineTest {};

TEST_F(SceneTest, FindByPathReachesInactiveObjectsButActivityFollowsParents) {
    GameObject* umpire = scene().CreateObject("MainUmpire");
    GameObject* body = umpire->CreateChild("Umpire");
    GameObject* hand = body->CreateChild("Hand");
    umpire->SetActive(false);

    EXPECT_EQ(scene().Find("MainUmpire/Umpire/Hand"), hand);
    // A search from an object starts at its children, so its own name is not part of the path.
    EXPECT_EQ(umpire->Find("Umpire/Hand"), hand);
    EXPECT_EQ(scene().Find("MainUmpire/Nobody"), nullptr);
    EXPECT_EQ(scene().Find("Nobody"), nullptr);
    // Switching off the root leaves the child's own flag alone; only the activity worked out
    // through its parents changes.
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_FALSE(hand->activeInHierarchy());
    EXPECT_EQ(hand->Path(), "MainUmpire/Umpire/Hand");
    umpire->SetActive(true);
    EXPECT_TRUE(hand->activeInHierarchy());
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPose) {
    GameObject* a = scene().CreateObject("A");
    a->localPosition = Vec3(10, 0, 0);
    // With the parent both turned and shifted, b's local values have to be worked out anew;
    // keeping (1, 2, 3) as they are would move b in the world.
    a->localRotation = platform::QuatFromEulerDegrees(Vec3(0, 90, 0));
    GameObject* b = scene().CreateObject("B");
    b->localPosition = Vec3(1, 2, 3);

    b->SetParent(a);
    const Vec3 world = b->Position();
    EXPECT_NEAR(world.x, 1, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4);
    EXPECT_NEAR(world.z, 3, 1e-4);
    EXPECT_EQ(scene().Find("A/B"), b);
    // An object cannot become a child of its own child.
    a->SetParent(b);
    // a had no parent before the call, so null here means that the call was refused.
    EXPECT_EQ(a->parent(), nullptr);
}

// A physics query freezes transforms while it reads them; what moved before it, or moves after it, is seen.
TEST_F(SceneTest, FrozenTransformsSeeEveryMoveMadeOutsideThem) {
    GameObject* fielder = scene().CreateObject("Fielder");
    GameObject* glove = fielder->CreateChild("Glove");
    glove->localPosition = Vec3(0, 1, 0);
    fielder->localPosition = Vec3(5, 0, 0);
    {
        // The freeze lasts as long as this variable lives, so the braces set where it ends.
        const GameObject::FrozenTransforms frozen;
        EXPECT_EQ(glove->Position(), Vec3(5, 1, 0));
        // Read twice, so that an answer kept from the first read is checked as well.
        EXPECT_EQ(glove->Position(), Vec3(5, 1, 0));
    }
    fielder->localPosition = Vec3(7, 0, 0);
    // The parent moved from x = 5 to 7 between two freezes; a position kept from the first one
    // would still give 5.
    EXPECT_EQ(glove->Position(), Vec3(7, 1, 0));
    fielder->localPosition = Vec3(9, 0, 0);
    {
        const GameObject::FrozenTransforms frozen;
        EXPECT_EQ(glove->Position(), Vec3(9, 1, 0));
        {
            // A second freeze may open and close inside the first, and reads within it give the
            // same position.
            const GameObject::FrozenTransforms inner;
            EXPECT_EQ(glove->Position(), Vec3(9, 1, 0));
        }
    }
    // This time the child itself moves: (9, 0, 0) plus (0, 2, 0) gives (9, 2, 0).
    glove->localPosition = Vec3(0, 2, 0);
    const GameObject::FrozenTransforms frozen;
    EXPECT_EQ(glove->Position(), Vec3(9, 2, 0));
}

TEST_F(SceneTest, LookAtPointsTheForwardAxisAtTheTarget) {
    GameObject* camera = scene().CreateObject("Camera");
    camera->localPosition = Vec3(0, 5, -20);
    const Vec3 target(3, 0, 10);
    camera->LookAt(target);
    const Vec3 expected = glm::normalize(target - camera->Position());
    const Vec3 forward = camera->Forward();
    // The dot product of two unit vectors is 1 only when they point the same way; a camera facing
    // backwards would give -1.
    EXPECT_NEAR(glm::dot(forward, expected), 1.0f, 1e-4);
}

TEST_F(SceneTest, LifecycleRunsStartOnceBeforeUpdatesAndFixedStepsBeforeUpdate) {
    auto& log = this->journal;
    scene().CreateObject("Bowler")->AddComponent<Journal>(&log, "j");
    EXPECT_EQ(log, std::vector<std::string>{"j.Awake"});
    engine->Frame(0.02);
    const std::vector<std::string> firstFrame = {"j.Awake", "j.Start", "j.FixedUpdate", "j.Update",
                                                 "j.LateUpdate"};
    EXPECT_EQ(log, firstFrame);
    engine->RunFrames(9);
    EXPECT_EQ(CountOf(log, "j.Start"), 1u);
    // One frame above and nine more make ten updates, while Start stays at one.
    EXPECT_EQ(CountOf(log, "j.Update"), 10u);
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
    auto& log = this->journal;
    struct Spawner : Component {
        std::vector<std::string>* log;
        bool spawned = false;
        void Update() override {
            // Without this flag each further frame would add another child.
            if (spawned) return;
            spawned = true;
            gameObject().scene().CreateObject("Child")->AddComponent<Journal>(log, "late");
        }
    };
    scene().CreateObject("Spawner")->AddComponent<Spawner>()->log = &log;
    engine->Frame(0.02);
    // Stops the test here if the log is too short, as the lines below index into it.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "late.Awake");
    EXPECT_EQ(log[1], "late.Start");
    // Start and the first update both fall in the frame that created the child, and no FixedUpdate
    // comes between them, since that frame's fixed step was already over.
    EXPECT_EQ(log[2], "late.Update");
}

// Components with only some of the handlers: each still starts at its first active frame, in list order
// among the others, and the handlers it has keep their places in each pass.
TEST_F(SceneTest, ComponentsWithSomeHandlersStartInOrderAndKeepTheirPlaces) {
    auto& log = this->journal;
    struct StartOnly : Component {
        std::vector<std::string>* log;
        std::string name;
        void Start() override { log->push_back(name + ".Start"); }
    };
    struct LateOnly : Component {
        std::vector<std::string>* log;
        void LateUpdate() override { log->push_back("late.LateUpdate"); }
    };
    GameObject* striker = scene().CreateObject("Striker");
    auto* first = striker->AddComponent<StartOnly>();
    first->log = &log;
    first->name = "first";
    striker->AddComponent<Journal>(&log, "j");
    striker->AddComponent<LateOnly>()->log = &log;
    GameObject* runner = scene().CreateObject("Runner");
    auto* second = runner->AddComponent<StartOnly>();
    second->log = &log;
    second->name = "second";
    // Switched off before any frame has run, so "second.Start" must be missing from both frames
    // below.
    runner->SetActive(false);
    engine->Frame(0.02);
    engine->Frame(0.02);
    const std::vector<std::string> twoFrames = {
        "j.Awake",         "first.Start",   "j.Start",  "j.FixedUpdate", "j.Update",       "j.LateUpdate",
        "late.LateUpdate", "j.FixedUpdate", "j.Update", "j.LateUpdate",  "late.LateUpdate"};
    EXPECT_EQ(log, twoFrames);
    // Started only once active, and disabled handlers stay silent.
    runner->SetActive(true);
    // Components are listed in the order they were added, so index 2 is the LateOnly one.
    striker->components()[2]->SetEnabled(false);
    log.clear();
    engine->Frame(0.02);
    // The runner's component starts in its first active frame, after the fixed step of j, which
    // stands before it in the list, and ahead of the updates.
    const std::vector<std::string> third = {"j.FixedUpdate", "second.Start", "j.Update", "j.LateUpdate"};
    EXPECT_EQ(log, third);
}

// An object moved to the persistent scene by a handler during a pass leaves the loaded scene's list there and
// then: the loaded scene's pass goes on with the entries after the handler's, and the moved one is updated
// by the persistent scene's pass of the same frame.
TEST_F(SceneTest, ObjectMovedAcrossScenesDuringAPassIsUpdatedOnceThatFrame) {
    auto& log = this->journal;
    struct Mover : Component {
        GameObject* target = nullptr;
        void Update() override {
            if (target) platform::Scenes().DontDestroyOnLoad(target);
            // Cleared after the first update, so the move is asked for only once.
            target = nullptr;
        }
    };
    GameObject* mover = scene().CreateObject("Mover");
    auto* moving = mover->AddComponent<Mover>();
    GameObject* scorer = scene().CreateObject("Scorer");
    scorer->AddComponent<Journal>(&log, "scorer");
    scene().CreateObject("Umpire")->AddComponent<Journal>(&log, "umpire");
    // Gets Awake and Start out of the way, so that the log below holds update passes only.
    engine->Frame(0.02);
    log.clear();
    moving->target = scorer;
    engine->Frame(0.02);
    // The scorer's fixed step still runs in the loaded scene, ahead of the umpire's. The move
    // comes in the update pass, which must not skip the umpire when the entry before it leaves the
    // list; from then on the scorer follows with the persistent scene.
    const std::vector<std::string> frame = {"scorer.FixedUpdate", "umpire.FixedUpdate", "umpire.Update",
                                            "scorer.Update",      "umpire.LateUpdate",  "scorer.LateUpdate"};
    EXPECT_EQ(log, frame);
    EXPECT_EQ(&scorer->scene(), &engine->scenes().Persistent());
    log.clear();
    engine->Frame(0.02);
    const std::vector<std::string> next = {"umpire.FixedUpdate", "scorer.FixedUpdate", "umpire.Update",
                                           "scorer.Update",      "umpire.LateUpdate",  "scorer.LateUpdate"};
    EXPECT_EQ(log, next);
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndCallsOnDestroyOnce) {
    auto& log = this->journal;
    GameObject* fielder = scene().CreateObject("Fielder");
    fielder->CreateChild("Glove")->AddComponent<Journal>(&log, "glove");
    fielder->AddComponent<Journal>(&log, "body");
    engine->Frame(0.02);

    fielder->Destroy();
    // Marking twice must not lead to a second OnDestroy, as the count of 1 below shows.
    fielder->Destroy();
    // A marked object is no longer found, although its OnDestroy has yet to run.
    EXPECT_EQ(scene().Find("Fielder"), nullptr);
    EXPECT_EQ(CountOf(log, "body.OnDestroy"), 0u);
    engine->Frame(0.02);
    EXPECT_EQ(CountOf(log, "body.OnDestroy"), 1u);
    EXPECT_EQ(CountOf(log, "glove.OnDestroy"), 1u);
    // Destroyed in the previous frame: no update in that frame's passes after the mark, none after.
    const size_t updates = CountOf(log, "body.Update");
    engine->RunFrames(3);
    EXPECT_EQ(CountOf(log, "body.Update"), updates);
    // Both journals, the child's included, have left the scene's lists.
    EXPECT_EQ(scene().ComponentCount(), 0u);
}

TEST_F(SceneTest, InactiveObjectsAndDisabledComponentsAreNotUpdated) {
    auto& log = this->journal;
    GameObject* keeper = scene().CreateObject("Keeper");
    auto* keeperJournal = keeper->AddComponent<Journal>(&log, "k");
    keeper->SetActive(false);
    engine->Frame(0.02);
    // Start is held back while the object is inactive, not run early and forgotten.
    EXPECT_EQ(CountOf(log, "k.Start"), 0u);
    keeper->SetActive(true);
    keeperJournal->SetEnabled(false);
    engine->Frame(0.02);
    EXPECT_EQ(CountOf(log, "k.Update"), 0u);
    keeperJournal->SetEnabled(true);
    engine->Frame(0.02);
    EXPECT_EQ(CountOf(log, "k.Update"), 1u);
}

struct Model : platform::Singleton<Model> {
    int value = 7;
};

TEST_F(SceneTest, SingletonFindsCachesAndForgetsWithItsScene) {
    // Asked before any Model exists: the null answer must not be remembered, or the lookup after
    // AddComponent would fail.
    EXPECT_EQ(Model::instance(), nullptr);
    auto* model = scene().CreateObject("GameModel")->AddComponent<Model>();
    EXPECT_EQ(Model::instance(), model);

    // The new scene is built empty, so no other Model can be found in it.
    engine->scenes().RegisterScene("Other", [](Scene&) {});
    engine->scenes().LoadScene("Other");
    // The old Model went with its scene; a pointer kept past the load would be left dangling.
    EXPECT_EQ(Model::instance(), nullptr);
}

TEST_F(SceneTest, LoadingASceneDestroysThePreviousOneButNotPersistentObjects) {
    auto& log = this->journal;
    // The function runs when the scene is loaded, not here, so the log it captures by reference
    // must still exist then.
    engine->scenes().RegisterScene("Ground", [&log](Scene& s) {
        s.CreateObject("GroundController")->AddComponent<Journal>(&log, "ground");
    });
    engine->scenes().RegisterScene(
        "MainMenu", [&log](Scene& s) { s.CreateObject("Menu")->AddComponent<Journal>(&log, "menu"); });
    GameObject* server = scene().CreateObject("ServerConnection");
    server->AddComponent<Journal>(&log, "server");
    // Has to come before the load, which destroys what is still in the old scene.
    engine->scenes().DontDestroyOnLoad(server);

    engine->scenes().LoadScene("Ground");
    engine->Frame(0.02);
    // A load asked for during a frame happens at its end, after the frame's updates.
    struct Loader : Component {
        // The Loader belongs to the ground scene and goes with it, so the request is not repeated
        // in the next frame.
        void Update() override { platform::Scenes().LoadScene("MainMenu"); }
    };
    engine->scenes().Active()->CreateObject("Loader")->AddComponent<Loader>();
    engine->Frame(0.02);
    EXPECT_EQ(engine->scenes().Active()->name(), "MainMenu");
    EXPECT_EQ(CountOf(log, "ground.OnDestroy"), 1u);
    EXPECT_EQ(CountOf(log, "server.OnDestroy"), 0u);
    EXPECT_NE(engine->scenes().Find("ServerConnection"), nullptr);
    engine->Frame(0.02);
    // The server was updated in each of the three frames run here, across both loads.
    EXPECT_EQ(CountOf(log, "server.Update"), 3u);
    // An unknown name is refused, and the active scene stays as it was.
    EXPECT_FALSE(engine->scenes().LoadScene("NoSuchScene"));
    EXPECT_EQ(engine->scenes().Active()->name(), "MainMenu");
}

} // namespace
