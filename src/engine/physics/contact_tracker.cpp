/*
 * Folds Box2D's begin and end callbacks into one counted entry per collider pair, and later turns
 * those entries into reports. OnBegin creates an entry and captures its contact data, while OnEnd
 * only lowers the count. Deliver then decides between enter, stay and exit, drops the entries that
 * have ended and passes each decision through Send to SendToSide, which turns the data to the
 * receiver's view and calls the hooks. Keys put the lower collider id first, so the same entry is
 * found whichever way round Box2D hands over the fixtures.
 */
#include "engine/physics/contact_tracker.h"

#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include <exception>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace Engine {
namespace {

// Reports go to objects that are still around: not destroyed or about to be, and active.
bool CanHear(const GameObject* o) {
    if (!o || o->IsDestroyed() || !o->activeInHierarchy()) return false;
    // A pending destroy is looked for along the whole parent chain, so a child hears nothing more
    // once an ancestor is about to go, even if its own flag is not set.
    for (const GameObject* p = o; p; p = p->parent()) {
        if (p->IsPendingDestroy() || p->IsDestroyed()) return false;
    }
    return true;
}

// Whether a stay report would reach any component: one active and enabled that has not been seen to
// leave that stay hook alone.
bool AnyHearsStay(GameObject* const (&receivers)[2], bool trigger) {
    for (const GameObject* receiver : receivers) {
        if (!CanHear(receiver)) continue;
        for (auto& c : receiver->components()) {
            if (c->isActiveAndEnabled() && (trigger ? c->HearsTriggerStay() : c->HearsCollisionStay())) return true;
        }
    }
    return false;
}

template <class F>
void Guarded(Component& c, const char* hook, F&& f) {
    // A std::exception from one hook is logged and stops here, so the remaining components and
    // reports still get their turn and Deliver reaches the line that clears _delivering.
    try {
        f();
    } catch (const std::exception& e) {
        spdlog::error("{}.{} on '{}' failed: {}", c.TypeName(), hook, c.name(), e.what());
    }
}

}  // namespace

GameObject* Collision2D::gameObject() const {
    if (rigidbody) return &rigidbody->gameObject();
    return collider ? &collider->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
    GameObject* o = gameObject();
    return o ? &o->transform() : nullptr;
}

void ContactTracker::CaptureContact(b2Contact* contact, bool swapped, Pair& pair) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int count = contact->GetManifold()->pointCount;
    // Box2D's normal runs from fixture A to fixture B. With collider 7 on fixture A and collider 3
    // on fixture B, pair.a is 3, so the normal is flipped to run from 3 to 7.
    b2Vec2 n = swapped ? -wm.normal : wm.normal;  // from pair.a to pair.b
    pair.points.clear();
    for (int i = 0; i < count; ++i) pair.points.push_back({FromB2(wm.points[i]), FromB2(n), wm.separations[i]});
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    if (swapped) std::swap(ba, bb);
    // The velocity at a point includes the body's spin, so the place matters: the first contact
    // point, or midway between the centres of mass when the manifold has no points.
    b2Vec2 at = count > 0 ? wm.points[0] : 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
    pair.relativeVelocity = FromB2(bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at));
}

void ContactTracker::OnBegin(b2Contact* contact) {
    Collider2D* ca = PhysicsWorld::ColliderOf(contact->GetFixtureA());
    Collider2D* cb = PhysicsWorld::ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    bool swapped = ca->id() > cb->id();
    if (swapped) std::swap(ca, cb);
    Key key{ca->id(), cb->id()};
    auto& slot = _pairs[key];
    // An entry still in the map is reused with its flags. A pair that parts and touches again
    // between two deliveries therefore reads as a stay, not as an exit and a new enter.
    if (!slot) {
        auto pair = std::make_shared<Pair>();
        auto side = [](Collider2D* c, Side& s) {
            s.collider = std::static_pointer_cast<Collider2D>(c->weak_from_this().lock());
            if (!s.collider) return false;
            s.object = c->gameObject().shared_from_this();
            if (Rigidbody2D* rb = c->attachedRigidbody()) {
                s.body = std::static_pointer_cast<Rigidbody2D>(rb->weak_from_this().lock());
                // Left null when the body sits on the collider's own object, which would otherwise
                // receive each report twice.
                if (&rb->gameObject() != &c->gameObject()) s.bodyObject = rb->gameObject().shared_from_this();
            }
            return true;
        };
        if (!side(ca, pair->a) || !side(cb, pair->b)) {
            _pairs.erase(key);  // a collider being torn down by its destructor: nobody to tell
            return;
        }
        slot = std::move(pair);
    }
    Pair& pair = *slot;
    // Only the first touching shape contact sets the trigger flag and captures data. When a
    // collider of two boxes lands on a floor, the count goes 0, 1, 2 with one capture; the second
    // box's points come in with the first stay.
    if (pair.touching++ == 0) {
        pair.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        pair.begunSinceDelivery = true;
        if (!pair.trigger) CaptureContact(contact, swapped, pair);
    }
}

void ContactTracker::OnEnd(b2Contact* contact) {
    Collider2D* ca = PhysicsWorld::ColliderOf(contact->GetFixtureA());
    Collider2D* cb = PhysicsWorld::ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    Key key = ca->id() < cb->id() ? Key{ca->id(), cb->id()} : Key{cb->id(), ca->id()};
    auto it = _pairs.find(key);
    // The entry stays in the map at zero, because Deliver still needs it to report the exit. An
    // end for a pair no longer in the map, as after Clear, is ignored.
    if (it != _pairs.end() && it->second->touching > 0) --it->second->touching;
}

bool ContactTracker::AreTouching(const Collider2D& a, const Collider2D& b) const {
    Key key = a.id() < b.id() ? Key{a.id(), b.id()} : Key{b.id(), a.id()};
    auto it = _pairs.find(key);
    return it != _pairs.end() && it->second->touching > 0;
}

// Reads points and velocity afresh for a stay. The contact list belongs to the whole body, which
// may carry other colliders, so each contact is matched against both colliders of the pair; with
// no match the earlier data remains.
void ContactTracker::RefreshContactData(Pair& pair) {
    Collider2D* a = pair.a.collider.get();
    Collider2D* b = pair.b.collider.get();
    if (a->fixtures().empty()) return;
    bool first = true;
    for (b2ContactEdge* e = a->fixtures().front()->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        if (!c->IsTouching()) continue;
        Collider2D* fa = PhysicsWorld::ColliderOf(c->GetFixtureA());
        Collider2D* fb = PhysicsWorld::ColliderOf(c->GetFixtureB());
        bool straight = fa == a && fb == b, swapped = fa == b && fb == a;
        if (!straight && !swapped) continue;
        if (first) {
            CaptureContact(c, swapped, pair);
            first = false;
        } else {
            // A compound collider touching with several shapes: gather every point.
            Pair extra;
            CaptureContact(c, swapped, extra);
            pair.points.insert(pair.points.end(), extra.points.begin(), extra.points.end());
        }
    }
}

void ContactTracker::Deliver() {
    // A call made from inside a handler returns at once, and the outer run finishes its own list.
    if (_delivering) return;
    _delivering = true;
    // Decide every pair's report first: handlers below may add, end or remove contacts, which then count
    // towards the next delivery.
    std::vector<std::pair<std::shared_ptr<Pair>, Report>> reports;
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        auto& p = it->second;
        // A pair that touches during three deliveries and has parted by the fourth yields enter,
        // stay, stay, exit.
        if (p->touching > 0) {
            reports.emplace_back(p, p->entered ? Report::Stay : Report::Enter);
            // This flag speaks for the pair, while Side::reported speaks for each receiver. A side
            // that was inactive at the enter hears no later stay or exit of the same contact.
            p->entered = true;
            p->begunSinceDelivery = false;
            ++it;
            continue;
        }
        if (p->entered) {
            reports.emplace_back(p, Report::Exit);
        } else if (p->begunSinceDelivery) {
            // Touched and parted within one step (a fast hit): still worth an enter and an exit.
            reports.emplace_back(p, Report::Enter);
            reports.emplace_back(p, Report::Exit);
        }
        // Erasing drops only the map's share of the pair; the report list keeps it and its
        // colliders alive until the exit has been sent.
        it = _pairs.erase(it);
    }
    for (auto& [pair, report] : reports) Send(*pair, report);
    _delivering = false;
}

void ContactTracker::Send(Pair& pair, Report report) {
    if (report != Report::Exit) {
        // Enter and stay only while both colliders are still in the world: one taken out by an earlier
        // handler of this delivery reports its exit next step instead.
        if (!pair.a.collider->inWorld() || !pair.b.collider->inWorld()) return;
        // An enter keeps the data captured at the begin callback, since reading it again now would
        // give the velocity after the bounce.
        if (!pair.trigger && report == Report::Stay) RefreshContactData(pair);
    }
    SendToSide(pair, true, report);
    SendToSide(pair, false, report);
}

void ContactTracker::SendToSide(Pair& pair, bool sideA, Report report) {
    Side& own = sideA ? pair.a : pair.b;
    Side& other = sideA ? pair.b : pair.a;
    if (!CanHear(own.object.get())) return;
    // Checked again because side a's handlers run first and may have taken side b's collider out
    // of the world.
    if (report != Report::Exit && !own.collider->inWorld()) return;
    if (report == Report::Enter) {
        own.reported = true;
    } else if (!own.reported) {
        return;  // never heard the enter
    }
    GameObject* receivers[2] = {own.object.get(), own.bodyObject.get()};
    // A resting ball sends a stay every step: skip building it when nothing on either object hears it.
    if (report == Report::Stay && !AnyHearsStay(receivers, pair.trigger)) return;

    Collision2D collision;
    if (!pair.trigger) {
        collision.collider = other.collider.get();
        collision.rigidbody = other.body.get();
        collision.otherCollider = own.collider.get();
        collision.otherRigidbody = own.body.get();
        // The stored value is b minus a, and a receiver expects other minus own. With a at rest
        // and b falling at (0, -5), a receives (0, -5) and b receives (0, 5).
        collision.relativeVelocity = sideA ? pair.relativeVelocity : -pair.relativeVelocity;
        if (report != Report::Exit) {
            collision.contacts = pair.points;
            // Stored normals point from a to b; the receiver's point away from the other party.
            if (sideA) {
                for (auto& c : collision.contacts) c.normal = -c.normal;
            }
        }
    }

    for (GameObject* receiver : receivers) {
        if (!receiver || !CanHear(receiver)) continue;
        auto components = receiver->components();  // handlers may add or remove components
        for (auto& c : components) {
            if (!c->isActiveAndEnabled()) continue;
            // An earlier component's handler may have deactivated or destroyed this object. The
            // break ends the calls on this receiver only; the next one is tested for itself.
            if (!CanHear(receiver)) break;
            Component& comp = *c;
            Collider2D& otherCollider = *other.collider;
            switch (report) {
                case Report::Enter:
                    if (pair.trigger) {
                        Guarded(comp, "OnTriggerEnter2D", [&] { comp.OnTriggerEnter2D(otherCollider); });
                    } else {
                        Guarded(comp, "OnCollisionEnter2D", [&] { comp.OnCollisionEnter2D(collision); });
                    }
                    break;
                case Report::Stay:
                    // AnyHearsStay showed only that some component listens, so each is asked
                    // again. This break leaves the switch, and the loop goes on.
                    if (!(pair.trigger ? comp.HearsTriggerStay() : comp.HearsCollisionStay())) break;
                    if (pair.trigger) {
                        Guarded(comp, "OnTriggerStay2D", [&] { comp.OnTriggerStay2D(otherCollider); });
                    } else {
                        Guarded(comp, "OnCollisionStay2D", [&] { comp.OnCollisionStay2D(collision); });
                    }
                    break;
                case Report::Exit:
                    if (pair.trigger) {
                        Guarded(comp, "OnTriggerExit2D", [&] { comp.OnTriggerExit2D(otherCollider); });
                    } else {
                        Guarded(comp, "OnCollisionExit2D", [&] { comp.OnCollisionExit2D(collision); });
                    }
                    break;
            }
        }
    }
}

}  // namespace Engine
