// Component lookups remember their answers per object; these cases check that every answer stays the one a
// plain scan of the object's live components gives, across inheritance, interfaces, additions and removals.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

using namespace Engine;

namespace {

// Not a Component, so a lookup by this type can only match through a dynamic cast from the
// component to its other base.
struct Tappable {
    virtual ~Tappable() = default;
    virtual void Tap() {}
};

// One Wheel answers for Component, Shape, Circle and Tappable, and one Badge for Component, Label
// and Tappable. An object holding both has two candidates for Tappable and Component, so the order
// of adding decides.
struct Shape : Component {};
struct Circle : Shape {};
struct Wheel : Circle, Tappable {};
struct Label : Component {};
struct Badge : Label, Tappable {};

// What the first live component of type T is, by a plain scan.
template <class T>
T* Scan(const GameObject& o) {
    for (auto& c : o.components()) {
        if (c->IsDestroyed()) continue;
        // The cast gives the address of the T part, which for Tappable differs from the
        // component's own address; lookups must return that same adjusted pointer.
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> ScanAll(const GameObject& o) {
    std::vector<T*> out;
    for (auto& c : o.components()) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    }
    return out;
}

// Every lookup type against the scan, both ways round (a fresh answer, then a remembered one).
void ExpectLookupsMatchScan(const GameObject& o, const std::string& when) {
    // Every call fails on the same lines below, so the trace tells which step of the test went
    // wrong.
    SCOPED_TRACE(when);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(o.GetComponent<Component>(), Scan<Component>(o));
        EXPECT_EQ(o.GetComponent<Shape>(), Scan<Shape>(o));
        EXPECT_EQ(o.GetComponent<Circle>(), Scan<Circle>(o));
        EXPECT_EQ(o.GetComponent<Wheel>(), Scan<Wheel>(o));
        EXPECT_EQ(o.GetComponent<Label>(), Scan<Label>(o));
        EXPECT_EQ(o.GetComponent<Badge>(), Scan<Badge>(o));
        EXPECT_EQ(o.GetComponent<Tappable>(), Scan<Tappable>(o));
        EXPECT_EQ(o.GetComponents<Shape>(), ScanAll<Shape>(o));
        EXPECT_EQ(o.GetComponents<Tappable>(), ScanAll<Tappable>(o));
        EXPECT_EQ(o.GetComponents<Label>(), ScanAll<Label>(o));
    }
}

// Looks itself and its neighbours up while it is being destroyed.
struct Watcher : Component {
    // May be left empty, in which case destruction does nothing extra.
    std::function<void(Watcher&)> onDestroy;
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};

class ComponentLookupTest : public TestSupport::EngineTest {};

TEST_F(ComponentLookupTest, AnswersFollowAdditionsAndRemovalsAcrossInheritance) {
    GameObject* o = GameObject::Create("thing");
    // These lookups all find nothing, so adding the badge next has to overturn remembered empty
    // answers as well.
    ExpectLookupsMatchScan(*o, "no components");
    EXPECT_EQ(o->GetComponent<Shape>(), nullptr);

    auto* badge = o->AddComponent<Badge>();
    ExpectLookupsMatchScan(*o, "a badge (a label that can be tapped)");
    EXPECT_EQ(o->GetComponent<Tappable>(), static_cast<Tappable*>(badge));

    auto* wheel = o->AddComponent<Wheel>();
    auto* circle = o->AddComponent<Circle>();
    ExpectLookupsMatchScan(*o, "a badge, a wheel and a circle");
    // The badge came first but is no Shape, so the wheel is the first match here while the badge
    // still wins for Tappable.
    EXPECT_EQ(o->GetComponent<Shape>(), static_cast<Shape*>(wheel));
    EXPECT_EQ(o->GetComponent<Tappable>(), static_cast<Tappable*>(badge));  // the first one added wins

    Destroy(badge);
    EXPECT_EQ(o->GetComponent<Badge>(), badge);  // still there until the end of the frame
    Frames(1);
    ExpectLookupsMatchScan(*o, "the badge gone");
    // The wheel itself did not change, yet it becomes the answer because the component ahead of it
    // left.
    EXPECT_EQ(o->GetComponent<Tappable>(), static_cast<Tappable*>(wheel));
    EXPECT_EQ(o->GetComponent<Label>(), nullptr);

    Destroy(wheel);
    Frames(1);
    ExpectLookupsMatchScan(*o, "the wheel gone");
    // The circle is a Shape but not Tappable, so one removal moves one answer on and empties the
    // other.
    EXPECT_EQ(o->GetComponent<Shape>(), static_cast<Shape*>(circle));
    EXPECT_EQ(o->GetComponent<Tappable>(), nullptr);

    auto* label = o->AddComponent<Label>();
    ExpectLookupsMatchScan(*o, "a label added after lookups that found none");
    EXPECT_EQ(o->GetComponent<Label>(), label);
}

TEST_F(ComponentLookupTest, AComponentBeingDestroyedIsFoundUntilItIsGone) {
    GameObject* o = GameObject::Create("thing");
    auto* watcher = o->AddComponent<Watcher>();
    auto* first = o->AddComponent<Circle>();
    auto* second = o->AddComponent<Circle>();
    // The callback writes to these locals by reference, so it has to run while this test is still
    // in scope, which Frames(1) below ensures.
    Watcher* seenSelf = nullptr;
    Circle* seenCircle = nullptr;
    first->SetEnabled(false);  // disabled components are still found
    watcher->onDestroy = [&](Watcher& w) {
        seenSelf = w.gameObject().GetComponent<Watcher>();
        seenCircle = w.gameObject().GetComponent<Circle>();
        // Destroys a sibling from inside the hook. The lookup gives the first circle, and the test
        // expects it to be gone by the end of the same frame.
        Destroy(w.gameObject().GetComponent<Circle>());
    };
    // Asks before the destruction, so that an answer for Circle already exists when the hook and
    // the removal come.
    EXPECT_EQ(o->GetComponent<Circle>(), first);
    Destroy(watcher);
    Frames(1);
    EXPECT_EQ(seenSelf, watcher);
    EXPECT_EQ(seenCircle, first);
    ExpectLookupsMatchScan(*o, "the watcher and the first circle gone");
    EXPECT_EQ(o->GetComponent<Watcher>(), nullptr);
    EXPECT_EQ(o->GetComponent<Circle>(), second);
}

TEST_F(ComponentLookupTest, ParentAndChildLookupsSeeChangesBelowAndAbove) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root);
    GameObject* leaf = GameObject::Create("leaf", mid);
    // Asked while there is no Shape at all: later additions happen on other objects than the one
    // asked, and its answer must still follow.
    EXPECT_EQ(leaf->GetComponentInParent<Shape>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Shape>(), nullptr);

    auto* rootShape = root->AddComponent<Shape>();
    EXPECT_EQ(leaf->GetComponentInParent<Shape>(), rootShape);
    auto* midCircle = mid->AddComponent<Circle>();
    // The search climbs from the leaf and stops at the nearest match, so mid now hides root's
    // shape.
    EXPECT_EQ(leaf->GetComponentInParent<Shape>(), static_cast<Shape*>(midCircle));
    EXPECT_EQ(root->GetComponentsInChildren<Shape>(), (std::vector<Shape*>{rootShape, midCircle}));

    // No component is added or removed here; only the chain of parents changes, and mid's circle
    // drops out of it.
    leaf->SetParent(root);
    EXPECT_EQ(leaf->GetComponentInParent<Shape>(), rootShape);
    // Takes effect at once, so no frame is run before the check. The leaf has already moved to
    // root and is not below mid any more.
    DestroyImmediate(mid);
    EXPECT_EQ(root->GetComponentsInChildren<Shape>(), (std::vector<Shape*>{rootShape}));
}

}  // namespace
