#pragma once
// ContactTracker: keeps the collider pairs that touch, fed by Box2D's begin/end callbacks during the step
// (and by fixtures removed outside it), and turns them into enter/stay/exit reports once the step is over.
// Reports never run inside Box2D: handlers may create, move, disable or destroy objects freely. Each pair
// holds its two colliders and objects alive until its exit has been reported, so a handler can still read
// the other party of an exit even when that party was destroyed.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collision2d.h"

class b2Contact;

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

class ContactTracker {
public:
    enum class Report { Enter, Stay, Exit };

    // Box2D callbacks (no game code runs here).
    void OnBegin(b2Contact* contact);
    void OnEnd(b2Contact* contact);

    // Calls OnTrigger*/OnCollision* on the components of both parties of every pair that began, stayed or
    // ended since the last delivery.
    void Deliver();
    bool delivering() const { return _delivering; }

    void Clear() { _pairs.clear(); }
    size_t pairCount() const { return _pairs.size(); }
    // Whether the two colliders currently touch (or overlap, for triggers).
    bool AreTouching(const Collider2D& a, const Collider2D& b) const;

private:
    struct Side {
        std::shared_ptr<Collider2D> collider;
        std::shared_ptr<GameObject> object;
        std::shared_ptr<Rigidbody2D> body;
        std::shared_ptr<GameObject> bodyObject;  // set when the body sits on another object (compound body)
        bool reported = false;                   // this side heard the enter, so it hears stay and exit
    };
    struct Pair {
        Side a, b;             // a has the lower collider id
        int touching = 0;      // fixture contacts currently touching
        bool entered = false;  // the enter has been reported
        bool begunSinceDelivery = false;
        bool trigger = false;
        Vec2 relativeVelocity;                // b's velocity relative to a's
        std::vector<ContactPoint2D> points;   // normals point from a to b
    };
    using Key = std::pair<uint64_t, uint64_t>;

    void Send(Pair& pair, Report report);
    void SendToSide(Pair& pair, bool sideA, Report report);
    void RefreshContactData(Pair& pair);
    static void CaptureContact(b2Contact* contact, bool swapped, Pair& pair);

    std::map<Key, std::shared_ptr<Pair>> _pairs;
    bool _delivering = false;
};

}  // namespace Engine
