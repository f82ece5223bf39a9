/*
 * Serves the static physics interface from two kinds of state: a layer table kept here in function
 * statics, and the PhysicsWorld, which runs the queries and steps. Queries, Simulate and
 * SyncTransforms ask for an existing world and return nothing or do nothing without one, while
 * SetGravity asks for the current one. The table starts with the engine's names, and the first
 * name lookup merges in the project's. A change to the collision matrix makes an existing world
 * refilter.
 */
#include "engine/physics/physics2d.h"

#include <spdlog/spdlog.h>

#include <array>
#include <cmath>

#include "engine/core/paths.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_names_file.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace Engine {
namespace {

// An empty name marks an unused layer. The matrix is kept symmetric by IgnoreLayerCollision, so
// either row answers for a pair.
struct LayerTable {
    std::array<std::string, Physics2D::LAYER_COUNT> names;
    // Row i holds a bit for every layer that layer i does NOT collide with.
    std::array<uint32_t, Physics2D::LAYER_COUNT> ignored{};
};

// The game's names are read from content on the first lookup of a name, never from the contact filter,
// which reads only the collision matrix.
struct ProjectLayers {
    // Tells a project without names from one whose file has not been read yet, as both have empty
    // names.
    bool loaded = false;
    LayerNames names;
};

ProjectLayers& Project() {
    static ProjectLayers project;
    return project;
}

// Builds a fresh table with nothing ignored. It adds the project's names if they are already
// loaded but does not read the file, so reaching the collision matrix can't raise a content error.
LayerTable DefaultLayers() {
    LayerTable t;
    t.names = EngineLayerNames();
    if (Project().loaded) {
        for (size_t i = 0; i < t.names.size(); ++i) {
            if (!Project().names[i].empty()) t.names[i] = Project().names[i];
        }
    }
    return t;
}

LayerTable& Layers() {
    static LayerTable table = DefaultLayers();
    return table;
}

// The names of the table, with the project's read in on first use (names set by code before that are kept).
std::array<std::string, Physics2D::LAYER_COUNT>& Names() {
    auto& names = Layers().names;
    if (!Project().loaded) {
        Project().names = ReadLayerNamesFile(Paths::Content("physics/layers.json"), "physics/layers.json");
        // Set after the read, so a file that throws is tried again on the next lookup.
        Project().loaded = true;
        for (size_t i = 0; i < names.size(); ++i) {
            // Fills gaps only, so the engine's names stay in place.
            if (names[i].empty()) names[i] = Project().names[i];
        }
    }
    return names;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < Physics2D::LAYER_COUNT; }

// Corners run counter-clockwise from the lower left before rotation. Size (2, 4) at center (10, 0)
// with angle 0 gives (9, -2), (11, -2), (11, 2), (9, 2). A negative size gives the same box as its
// positive counterpart.
std::vector<Vec2> BoxVertices(Vec2 center, Vec2 size, float angle) {
    Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    std::vector<Vec2> v{{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    for (auto& p : v) p = center + p.Rotated(angle);
    return v;
}

// Picks the single result after a query asked to stop at one; a default hit stands for a miss.
RaycastHit2D First(std::vector<RaycastHit2D> hits) { return hits.empty() ? RaycastHit2D{} : hits.front(); }
Collider2D* First(const std::vector<Collider2D*>& found) { return found.empty() ? nullptr : found.front(); }

}  // namespace

Rigidbody2D* RaycastHit2D::rigidbody() const {
    Collider2D* c = collider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

// The body's transform is preferred to the collider's own, so all colliders attached to one body
// report the same transform. Null when the hit holds no collider.
Transform* RaycastHit2D::transform() const {
    Collider2D* c = collider.Get();
    if (!c) return nullptr;
    if (Rigidbody2D* rb = c->attachedRigidbody()) return &rb->transform();
    return &c->transform();
}

// Reading gravity does not bring a world into being; without one the default is reported.
Vec2 Physics2D::gravity() {
    PhysicsWorld* w = PhysicsWorld::Existing();
    return w ? w->gravity() : DEFAULT_GRAVITY;
}

// The value is stored in the world, so this needs one to write to, where the getter can do
// without.
void Physics2D::SetGravity(Vec2 g) { PhysicsWorld::Current().SetGravity(g); }

const std::string& Physics2D::LayerName(int layer) {
    // The function returns a reference, so the empty name for an invalid layer has to outlive the
    // call.
    static const std::string none;
    return ValidLayer(layer) ? Names()[static_cast<size_t>(layer)] : none;
}

int Physics2D::NameToLayer(const std::string& name) {
    // Unused layers have empty names, so without this check an empty string would match the first
    // unused layer.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < LAYER_COUNT; ++i) {
        // If SetLayerName gave two layers the same name, the lower number is returned.
        if (names[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

void Physics2D::SetLayerName(int layer, const std::string& name) {
    if (!ValidLayer(layer)) {
        spdlog::warn("Physics2D: there is no layer {} to name '{}'", layer, name);
        return;
    }
    // Names() loads the project's names before the assignment, so the new name replaces whatever
    // the file gave this layer. An empty name makes the layer unused again.
    Names()[static_cast<size_t>(layer)] = name;
}

// Updates both rows so the order of the arguments doesn't matter: ignoring 8 and 9 sets bit 9
// (0x200) in row 8 and bit 8 (0x100) in row 9. With a equal to b both references are the same row,
// and the second update repeats the first.
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        spdlog::warn("Physics2D: IgnoreLayerCollision({}, {}) names a layer outside 0..31", a, b);
        return;
    }
    auto& rows = Layers().ignored;
    uint32_t bitA = 1u << a, bitB = 1u << b;
    uint32_t& rowA = rows[static_cast<size_t>(a)];
    uint32_t& rowB = rows[static_cast<size_t>(b)];
    bool before = (rowA & bitB) != 0;
    rowA = ignore ? (rowA | bitB) : (rowA & ~bitB);
    rowB = ignore ? (rowB | bitA) : (rowB & ~bitA);
    // Refiltering touches the whole world, so it is skipped when the pair already had this
    // setting.
    if (before != ignore) {
        if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RefilterAll();
    }
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (Layers().ignored[static_cast<size_t>(a)] >> b) & 1u;
}

LayerMask Physics2D::GetLayerCollisionMask(int layer) {
    if (!ValidLayer(layer)) return LayerMask(0);
    // Rows store what is ignored, so the answer is the inverse: with only layer 3 ignored,
    // 0x00000008 becomes 0xFFFFFFF7.
    return LayerMask(~Layers().ignored[static_cast<size_t>(layer)]);
}

// Clears the matrix and any names set by code. Project names that were already loaded are put back
// from memory without reading the file again.
void Physics2D::ResetLayers() {
    Layers() = DefaultLayers();
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->RefilterAll();
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    PhysicsWorld* w = PhysicsWorld::Existing();
    return w ? First(w->Raycast(origin, direction, distance, mask, true)) : RaycastHit2D{};
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    PhysicsWorld* w = PhysicsWorld::Existing();
    return w ? w->Raycast(origin, direction, distance, mask, false) : std::vector<RaycastHit2D>{};
}

// The segment's own length is the cast distance, so a hit's fraction is its share of the way from
// start to end.
RaycastHit2D Physics2D::Linecast(Vec2 start, Vec2 end, LayerMask mask) {
    return Raycast(start, end - start, (end - start).Length(), mask);
}

RaycastHit2D Physics2D::BoxCast(Vec2 center, Vec2 size, float angle, Vec2 direction, float distance,
                                LayerMask mask) {
    PhysicsWorld* w = PhysicsWorld::Existing();
    if (!w) return {};
    // A box is four corners with radius 0, where CircleCast passes one point with a radius; both
    // then use the same sweep.
    return First(w->ShapeCast(BoxVertices(center, size, angle), 0, direction, distance, mask, true));
}

std::vector<RaycastHit2D> Physics2D::BoxCastAll(Vec2 center, Vec2 size, float angle, Vec2 direction,
                                                float distance, LayerMask mask) {
    PhysicsWorld* w = PhysicsWorld::Existing();
    if (!w) return {};
    return w->ShapeCast(BoxVertices(center, size, angle), 0, direction, distance, mask, false);
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, LayerMask mask) {
    PhysicsWorld* w = PhysicsWorld::Existing();
    if (!w) return {};
    return First(w->ShapeCast({origin}, std::fabs(radius), direction, distance, mask, true));
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, LayerMask mask) {
    PhysicsWorld* w = PhysicsWorld::Existing();
    return w ? First(w->OverlapShape({point}, std::fabs(radius), mask, true)) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 point, float radius, LayerMask mask) {
    PhysicsWorld* w = PhysicsWorld::Existing();
    return w ? w->OverlapShape({point}, std::fabs(radius), mask, false) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, LayerMask mask) {
    PhysicsWorld* w = PhysicsWorld::Existing();
    return w ? First(w->OverlapPoint(point, mask, true)) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 point, LayerMask mask) {
    PhysicsWorld* w = PhysicsWorld::Existing();
    return w ? w->OverlapPoint(point, mask, false) : std::vector<Collider2D*>{};
}

Collider2D* Physics2D::OverlapBox(Vec2 point, Vec2 size, float angle, LayerMask mask) {
    PhysicsWorld* w = PhysicsWorld::Existing();
    return w ? First(w->OverlapShape(BoxVertices(point, size, angle), 0, mask, true)) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vec2 point, Vec2 size, float angle, LayerMask mask) {
    PhysicsWorld* w = PhysicsWorld::Existing();
    return w ? w->OverlapShape(BoxVertices(point, size, angle), 0, mask, false) : std::vector<Collider2D*>{};
}

void Physics2D::Simulate(float step) {
    // Written as a negated comparison so that NaN is refused along with zero and negative steps.
    if (!(step > 0)) return;
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->Step(step);
}

void Physics2D::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Existing()) w->SyncTransforms();
}

void Physics2D::ResetForTests() {
    PhysicsWorld::DropAll();
    // Has to come before the table is rebuilt. Otherwise DefaultLayers would copy in the old
    // project names, and Names() would keep them over those of the new file because it fills only
    // empty slots.
    Project().loaded = false;  // read again on the next lookup (a test may point at other content)
    Layers() = DefaultLayers();
    velocityIterations = 8;
    positionIterations = 3;
    queriesHitTriggers = false;
    queriesStartInColliders = true;
    autoSimulation = true;
}

}  // namespace Engine
