/*
 * Simulates and draws short-lived particles whose settings come from a named preset, from content
 * fields or from code. Content fields are written at once and also recorded, so Awake can apply
 * the preset and then replay them on top. Update runs Simulate, which ages the living particles
 * and then emits new ones through Spawn; Draw turns each particle into one textured quad. Random
 * choices go through the emitter's own generator, so a fixed seed repeats an effect given the same
 * settings and time steps.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <spdlog/spdlog.h>

#include "engine/content/component_registry.h"
#include "engine/content/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/particle_presets.h"
#include "engine/render/renderer.h"
#include "engine/render/sprites.h"

namespace Engine {

namespace {

// Evenly spaced keys over a particle's life.
template <class T, class L>
T Sample(const std::vector<T>& keys, float t, T fallback, L lerp) {
    if (keys.empty()) return fallback;
    if (keys.size() == 1) return keys[0];
    // With three keys, t = 0.75 gives x = 1.5 and i = 1: halfway between the second and third key.
    float x = std::clamp(t, 0.0f, 1.0f) * float(keys.size() - 1);
    // At t = 1, x is the last index; stepping back one keeps keys[i + 1] in range, and the blend
    // factor becomes 1.
    size_t i = std::min(size_t(x), keys.size() - 2);
    return lerp(keys[i], keys[i + 1], x - float(i));
}

// Clears what an earlier preset may have set. Fields not listed here, such as maxParticles, seed,
// useWorldSpace and playOnAwake, survive a change of preset, so a new setting that presets write
// should be added to the list.
void Reset(ParticleEmitter& e) {
    ParticleEmitter d;  // the defaults, without the preset name
    e.shape = d.shape;
    e.loop = d.loop;
    e.duration = d.duration;
    e.rate = d.rate;
    e.burstCount = d.burstCount;
    e.burstInterval = d.burstInterval;
    e.burstRadius = d.burstRadius;
    e.colorPerBurst = d.colorPerBurst;
    e.lifetime = d.lifetime;
    e.speed = d.speed;
    e.direction = d.direction;
    e.spread = d.spread;
    e.gravity = d.gravity;
    e.drag = d.drag;
    e.startSize = d.startSize;
    e.sizeOverLife = d.sizeOverLife;
    e.startColors = d.startColors;
    e.colorOverLife = d.colorOverLife;
    e.angularSpeed = d.angularSpeed;
    e.emitRadius = d.emitRadius;
    e.emitBox = d.emitBox;
    e.sparkStretch = d.sparkStretch;
}

// What each shape is drawn with: the engine's plain shapes until the game names its own.
std::map<ParticleShape, std::string>& ShapeSprites() {
    // One table shared by all emitters. Draw looks the sprite up each time, so a change through
    // SetShapeSprite also reaches effects already running.
    static std::map<ParticleShape, std::string> sprites = {{ParticleShape::Circle, "circle"},
                                                           {ParticleShape::Spark, "circle"},
                                                           {ParticleShape::Star, "circle"},
                                                           {ParticleShape::Confetti, "square"}};
    return sprites;
}

}  // namespace

void ParticleEmitter::RegisterPreset(const std::string& name, std::function<void(ParticleEmitter&)> setup) {
    ParticlePresets::Register(name, std::move(setup));
}
bool ParticleEmitter::HasPreset(const std::string& name) { return ParticlePresets::Has(name); }
std::vector<std::string> ParticleEmitter::PresetNames() { return ParticlePresets::Names(); }

void ParticleEmitter::SetShapeSprite(ParticleShape shape, const std::string& sprite) { ShapeSprites()[shape] = sprite; }
const std::string& ParticleEmitter::ShapeSprite(ParticleShape shape) { return ShapeSprites()[shape]; }

// An unknown name leaves the emitter untouched. Recorded overrides are not replayed here, so
// calling this after Awake replaces values that content had set.
void ParticleEmitter::ApplyPreset(const std::string& name) {
    const ParticlePresets::Setup* setup = ParticlePresets::Find(name);
    if (!setup) {
        spdlog::warn("Unknown particle preset '{}' on '{}'", name, gameObject().name);
        return;
    }
    preset = name;
    _appliedPreset = name;
    Reset(*this);
    (*setup)(*this);
}

void ParticleEmitter::Awake() {
    // Content names the preset in a field; code that called ApplyPreset before waking has set it up already.
    if (!preset.empty() && preset != _appliedPreset) ApplyPreset(preset);
    // Replayed after the preset so that content's own values win, whatever order its fields were
    // read in.
    for (auto& o : _overrides) o(*this);
    if (playOnAwake) Play();
}

// Seeds lazily, on the first draw after creation or after a Play with a fixed seed; seed 0 takes a
// value from the global generator.
float ParticleEmitter::Random01() {
    if (!_seeded) {
        _rng.seed(seed != 0 ? seed : uint32_t(Random::Generator()()));
        _seeded = true;
    }
    // Dropping the low 8 bits of a 32-bit value leaves 24, which a float holds exactly. The
    // largest result is 16777215/16777216, so 1 is not reached.
    return float(_rng() >> 8) * (1.0f / 16777216.0f);
}

// Restarts the timers and re-arms the first burst, but particles already alive stay.
void ParticleEmitter::Play() {
    _playing = true;
    _cycleTime = 0;
    _rateAccumulator = 0;
    _burstTimer = 0;
    _firstBurstDone = false;
    if (seed != 0) _seeded = false;  // a fixed seed replays the same effect each time
}

// Without clear, living particles play out their lives, as Simulate keeps moving them while not
// playing.
void ParticleEmitter::Stop(bool clear) {
    _playing = false;
    if (clear) _particles.clear();
}

// In local space particles start around zero, because Draw applies the object's matrix to them
// later.
Vec2 ParticleEmitter::EmitterPosition() const { return useWorldSpace ? transform().position().xy() : Vec2{}; }

// Works whether or not the emitter is playing, and leaves its burst and rate timers alone.
void ParticleEmitter::Emit(int count) {
    Vec2 origin = EmitterPosition();
    for (int i = 0; i < count; ++i) Spawn(origin, {}, false);
}

// The order of the Random01 calls is part of a seeded effect: adding, removing or moving one
// changes how every fixed seed looks. A non-zero emitBox takes precedence over emitRadius.
void ParticleEmitter::Spawn(Vec2 origin, Color burstColor, bool useBurstColor) {
    // At the limit new particles are dropped, not queued for later.
    if (int(_particles.size()) >= maxParticles) return;
    Particle p;
    Vec2 at = origin;
    if (emitBox.x != 0 || emitBox.y != 0) {
        at += Vec2{(Random01() - 0.5f) * emitBox.x, (Random01() - 0.5f) * emitBox.y};
    } else if (emitRadius > 0) {
        // The square root spreads points evenly over the disc. Half the radius covers a quarter of
        // the area, and a draw of 0.25 lands exactly there; without it they would crowd the
        // centre.
        float r = emitRadius * std::sqrt(Random01()), a = Random01() * 2 * PI;
        at += Vec2{std::cos(a) * r, std::sin(a) * r};
    }
    p.position = at;
    // Rotation is added only in world space; in local space the matrix pushed by Draw already
    // turns the particles.
    float base = direction + (useWorldSpace ? transform().rotation() : 0.0f);
    // spread is the full angle in degrees: 30 means up to 15 to either side.
    float angle = (base + (Random01() - 0.5f) * spread) * DEG2RAD;
    float v = RandomRange(speed);
    p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
    // The lower limit keeps Draw's age / lifetime from dividing by zero.
    p.lifetime = std::max(0.01f, RandomRange(lifetime));
    p.size = RandomRange(startSize);
    p.rotation = Random01() * 360;
    float spin = RandomRange(angularSpeed);
    p.angularVelocity = Random01() < 0.5f ? -spin : spin;
    if (useBurstColor) {
        p.color = burstColor;
    } else if (!startColors.empty()) {
        // The min guards the index should the float product round up to the list's size.
        p.color = startColors[std::min(startColors.size() - 1, size_t(Random01() * float(startColors.size())))];
    }
    p.tumble = Random01() * 2 * PI;
    _particles.push_back(p);
    ++_emitted;
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move what exists, then emit (new particles start this frame at age zero).
    float keep = std::max(0.0f, 1.0f - drag * dt);
    // Drag removes a share of the speed per step: drag 2 with dt 0.1 keeps 0.8 of it. The keep
    // factor is held at zero or above, so a long step stops a particle instead of reversing it.
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        p.tumble += dt * 9.0f;
    }
    _particles.erase(std::remove_if(_particles.begin(), _particles.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     _particles.end());
    // Particles above are aged even when stopped; only emission ends here.
    if (!_playing) return;

    auto burst = [this] {
        Vec2 origin = EmitterPosition();
        if (burstRadius > 0) {
            float r = burstRadius * std::sqrt(Random01()), a = Random01() * 2 * PI;
            origin += Vec2{std::cos(a) * r, std::sin(a) * r};
        }
        // One colour is picked for the whole burst; Spawn ignores it unless colorPerBurst is set
        // and then picks one per particle.
        Color c = Color::White();
        if (!startColors.empty())
            c = startColors[std::min(startColors.size() - 1, size_t(Random01() * float(startColors.size())))];
        for (int i = 0; i < burstCount; ++i) Spawn(origin, c, colorPerBurst);
    };
    if (burstCount > 0) {
        if (!_firstBurstDone) {
            burst();
            _firstBurstDone = true;
            _burstTimer = burstInterval;
        } else if (burstInterval > 0) {
            _burstTimer -= dt;
            // Catches up on a long step: with an interval of 0.1 and dt 0.25, a timer at 0.1 falls
            // to -0.15, fires twice and ends at 0.05.
            while (_burstTimer <= 0) {
                burst();
                _burstTimer += burstInterval;
            }
        }
    }
    if (rate > 0) {
        _rateAccumulator += rate * dt;
        // Fractions carry over: 30 per second at 1/60 s adds 0.5 a step, one particle every second
        // step. The small bias makes a sum such as 0.99999 count as 1 despite float error.
        int n = int(std::floor(_rateAccumulator + 1e-4f));
        _rateAccumulator -= float(n);
        Vec2 origin = EmitterPosition();
        for (int i = 0; i < n; ++i) Spawn(origin, {}, false);
    }
    _cycleTime += dt;
    if (_cycleTime + 1e-6f >= duration) {
        if (loop) {
            // Subtracting keeps the overshoot, so cycles do not drift. Without an interval the
            // single burst is re-armed for the next cycle; with one, _burstTimer runs on across
            // cycles.
            _cycleTime -= duration;
            if (burstInterval <= 0) _firstBurstDone = false;
        } else {
            _playing = false;
        }
    }
}

void ParticleEmitter::Update() {
    bool wasAlive = IsAlive();
    Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    // Acts only when the emitter goes from alive to finished within this step, so one that was not
    // alive beforehand is left in place.
    if (destroyOnFinish && wasAlive && !IsAlive()) Destroy(&gameObject());
}

void ParticleEmitter::Draw(Renderer& r, const Camera&) {
    if (_particles.empty()) return;
    const Sprite* sprite = Sprites::Get(ShapeSprite(shape));
    if (!sprite) return;
    const Texture& tex = sprite->texture();
    if (!useWorldSpace) r.PushTransform(transform().WorldMatrix());
    auto lerpF = [](float a, float b, float t) { return a + (b - a) * t; };
    auto lerpC = [](Color a, Color b, float t) { return Color::Lerp(a, b, t); };
    for (const Particle& p : _particles) {
        float t = p.age / p.lifetime;
        float s = p.size * Sample(sizeOverLife, t, 1.0f, lerpF);
        Color c = p.color * Sample(colorOverLife, t, Color::White(), lerpC);
        if (s <= 0 || c.a <= 0.003f) continue;
        float w = s, h = s, angle = p.rotation * DEG2RAD;
        switch (shape) {
            case ParticleShape::Circle: angle = 0; break;
            case ParticleShape::Star: break;
            case ParticleShape::Spark: {
                float v = p.velocity.Length();
                angle = v > 1e-4f ? std::atan2(p.velocity.y, p.velocity.x) : 0;
                // The quad lengthens along its velocity: size 0.1, speed 5 and sparkStretch 0.02
                // give a streak 0.2 long and 0.08 high.
                w = s + v * sparkStretch;
                h = s * 0.8f;
                break;
            }
            case ParticleShape::Confetti:
                // The cosine narrows and widens the piece as if it turned over; the 0.15 floor
                // keeps it visible edge-on.
                w = s * std::max(0.15f, std::fabs(std::cos(p.tumble)));
                h = s * 0.6f;
                break;
        }
        // ux and uy are half the quad's width and height, turned by angle, so the corners lie
        // evenly around the particle's position.
        Vec2 ux{std::cos(angle) * w * 0.5f, std::sin(angle) * w * 0.5f};
        Vec2 uy{-std::sin(angle) * h * 0.5f, std::cos(angle) * h * 0.5f};
        Vec2 q[4] = {p.position - ux + uy, p.position + ux + uy, p.position + ux - uy, p.position - ux - uy};
        r.DrawTextureQuad(tex, q, c);
    }
    if (!useWorldSpace) r.PopTransform();
}

// Reports no bounds, which exempts emitters from the view culling in graphics.cpp.
bool ParticleEmitter::WorldBounds(Rect&) const { return false; }

namespace {
// The preset field names a preset of content/particles; an unknown one is a content error like an unknown clip.
struct PresetName {
    std::string name;
};
}  // namespace

template <>
struct FieldCodec<PresetName> {
    static void Read(const nlohmann::json& v, PresetName& out, const ReadContext& ctx) {
        if (!v.is_string()) ctx.Fail("expected a particle preset name, got " + v.dump());
        out.name = v.get<std::string>();
        // An empty name is accepted and means no preset, matching the test in Awake.
        if (out.name.empty()) return;
        bool known = false;
        try {
            // The lookup can itself throw ContentError; it is reported again through ctx so the
            // failure is tied to the field being read.
            known = ParticlePresets::Has(out.name);
        } catch (const ContentError& e) {
            ctx.Fail("particle preset '" + out.name + "' cannot be read: " + e.what());
        }
        if (!known) {
            std::string names;
            for (const auto& n : ParticlePresets::Names()) names += (names.empty() ? "" : ", ") + n;
            ctx.Fail("no particle preset named '" + out.name + "' (known: " + names + ")");
        }
    }
};

namespace {
// Sets the member now and records a closure holding its own copy of the value, which Awake runs
// after applying the preset. A field that presets may change should be registered this way, or the
// preset would overwrite what content asked for.
template <class V>
void Overridable(TypeBuilder<ParticleEmitter>& r, const std::string& name, V ParticleEmitter::*member) {
    r.template Setter<V>(name, std::function<void(ParticleEmitter&, const V&)>([member](ParticleEmitter& e, const V& v) {
        e.*member = v;
        e.RecordOverride([member, v](ParticleEmitter& x) { x.*member = v; });
    }));
}
}  // namespace

TWINROLL_COMPONENT(ParticleEmitter, "ParticleEmitter") {
    // The numbers must match the values of the ParticleShape enumerators.
    EnumNames<ParticleShape>::Set({{"Circle", 0}, {"Spark", 1}, {"Star", 2}, {"Confetti", 3}});
    Drawable::RegisterDrawableFields(r);
    // Only stores the name; the preset is applied in Awake, once the other fields have been
    // recorded.
    r.template Setter<PresetName>("preset", std::function<void(ParticleEmitter&, const PresetName&)>(
                                                [](ParticleEmitter& e, const PresetName& p) { e.preset = p.name; }));
    Overridable(r, "shape", &ParticleEmitter::shape);
    Overridable(r, "playOnAwake", &ParticleEmitter::playOnAwake);
    Overridable(r, "loop", &ParticleEmitter::loop);
    Overridable(r, "duration", &ParticleEmitter::duration);
    Overridable(r, "rate", &ParticleEmitter::rate);
    Overridable(r, "burstCount", &ParticleEmitter::burstCount);
    Overridable(r, "burstInterval", &ParticleEmitter::burstInterval);
    Overridable(r, "burstRadius", &ParticleEmitter::burstRadius);
    Overridable(r, "colorPerBurst", &ParticleEmitter::colorPerBurst);
    Overridable(r, "lifetime", &ParticleEmitter::lifetime);
    Overridable(r, "speed", &ParticleEmitter::speed);
    Overridable(r, "direction", &ParticleEmitter::direction);
    Overridable(r, "spread", &ParticleEmitter::spread);
    Overridable(r, "gravity", &ParticleEmitter::gravity);
    Overridable(r, "drag", &ParticleEmitter::drag);
    Overridable(r, "startSize", &ParticleEmitter::startSize);
    Overridable(r, "sizeOverLife", &ParticleEmitter::sizeOverLife);
    Overridable(r, "startColors", &ParticleEmitter::startColors);
    Overridable(r, "colorOverLife", &ParticleEmitter::colorOverLife);
    Overridable(r, "angularSpeed", &ParticleEmitter::angularSpeed);
    Overridable(r, "emitRadius", &ParticleEmitter::emitRadius);
    Overridable(r, "emitBox", &ParticleEmitter::emitBox);
    Overridable(r, "sparkStretch", &ParticleEmitter::sparkStretch);
    Overridable(r, "maxParticles", &ParticleEmitter::maxParticles);
    Overridable(r, "useWorldSpace", &ParticleEmitter::useWorldSpace);
    Overridable(r, "seed", &ParticleEmitter::seed);
    Overridable(r, "useUnscaledTime", &ParticleEmitter::useUnscaledTime);
    Overridable(r, "destroyOnFinish", &ParticleEmitter::destroyOnFinish);
}

}  // namespace Engine
