#pragma once
// Collision2D: what a component hears about a solid contact in OnCollisionEnter2D/Stay2D/Exit2D. Seen from
// the receiving side: `collider`, `rigidbody` and `gameObject` are the OTHER party; `otherCollider` and
// `otherRigidbody` are the receiver's own collider and body (the naming game code is used to).
#include <vector>

#include "engine/core/math.h"

namespace Engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

struct ContactPoint2D {
    Vec2 point;           // world position of the contact
    Vec2 normal;          // points away from the other collider, towards the receiver
    float separation = 0; // negative while the shapes overlap
};

class Collision2D {
public:
    Collider2D* collider = nullptr;        // the other collider
    Rigidbody2D* rigidbody = nullptr;      // the other collider's body; null for a static collider
    Collider2D* otherCollider = nullptr;   // the receiver's own collider
    Rigidbody2D* otherRigidbody = nullptr; // the receiver's own body
    // Velocity of the other party relative to the receiver (other minus own) at the contact. For an enter
    // report it is measured before the contact was resolved, so it tells how hard the bodies met.
    Vec2 relativeVelocity;
    // Empty in exit reports.
    std::vector<ContactPoint2D> contacts;

    // The other party's object: its body's object when it has a body, else its collider's.
    GameObject* gameObject() const;
    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace Engine
