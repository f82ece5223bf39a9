#pragma once
// ParticleEmitter: small bursts and streams of sprites — dust under a landing ball, sparks off a saw,
// fireworks and confetti for a win, the death pop and the spawn shimmer. Particles are simulated in Update on
// game time (so they freeze with the level's pause) from the emitter's own seeded generator, so a run with the
// same seed plays the same effect. A preset (ParticlePresets: the game's content/particles) sets every
// parameter of the look at once; content may override single fields after the preset.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/render/drawable.h"

namespace Engine {

enum class ParticleShape { Circle = 0, Spark = 1, Star = 2, Confetti = 3 };

struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1;
    float size = 0.1f;
    float rotation = 0, angularVelocity = 0;  // degrees, degrees per second
    Color color = Color::White();
    float tumble = 0;  // confetti flip phase, radians
};

class ParticleEmitter : public Drawable {
public:
    std::string preset;  // applied when the emitter wakes, before field overrides

    ParticleShape shape = ParticleShape::Circle;
    bool playOnAwake = true;
    bool loop = true;
    float duration = 1.0f;        // length of one emission cycle, seconds
    float rate = 10;              // particles per second while playing
    int burstCount = 0;           // particles emitted at the start of every cycle
    float burstInterval = 0;      // > 0: a burst every interval seconds instead of once per cycle
    float burstRadius = 0;        // each burst centred at a random point within this radius
    bool colorPerBurst = false;   // one start colour per burst (fireworks) instead of per particle

    Vec2 lifetime{0.6f, 1.0f};    // seconds, min..max
    Vec2 speed{1, 2};             // world units per second
    float direction = 90;         // degrees, world space (turned by the emitter's rotation)
    float spread = 360;           // full cone width, degrees
    Vec2 gravity{0, -4};          // world units per second squared
    float drag = 0;               // fraction of velocity lost per second
    Vec2 startSize{0.08f, 0.14f}; // world units
    std::vector<float> sizeOverLife{1, 0.3f};
    std::vector<Color> startColors{Color::White()};
    std::vector<Color> colorOverLife{Color::White(), Color::White().WithAlpha(0)};
    Vec2 angularSpeed{0, 0};      // degrees per second, min..max (random sign)
    float emitRadius = 0;         // spawn within a disc
    Vec2 emitBox{};               // or within a box (when non-zero)
    float sparkStretch = 0.08f;   // sparks stretch along their velocity by this many seconds of travel
    int maxParticles = 400;
    bool useWorldSpace = true;    // false: particles move with the emitter
    uint32_t seed = 0;            // 0: drawn from the game's random generator on wake
    bool useUnscaledTime = false;
    bool destroyOnFinish = false; // destroy the object once a one-shot effect is over

    void Awake() override;
    void Update() override;
    void Draw(Renderer& renderer, const Camera& camera) override;
    bool WorldBounds(Rect& out) const override;

    void Play();
    // Stops emitting; live particles finish unless clear is set.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    void Emit(int count);
    // Advances the effect by dt seconds (Update does this with the frame time).
    void Simulate(float dt);

    bool isPlaying() const { return _playing; }
    // Playing, or particles still alive.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int particleCount() const { return int(_particles.size()); }
    const std::vector<Particle>& particles() const { return _particles; }
    int totalEmitted() const { return _emitted; }

    // Resets the look to the defaults and applies the named preset (an unknown name is logged and ignored).
    void ApplyPreset(const std::string& name);
    static void RegisterPreset(const std::string& name, std::function<void(ParticleEmitter&)> setup);
    static bool HasPreset(const std::string& name);
    static std::vector<std::string> PresetNames();

    // The sprite each shape is drawn with (the engine's "circle" and "square" until the game names its own).
    static void SetShapeSprite(ParticleShape shape, const std::string& sprite);
    static const std::string& ShapeSprite(ParticleShape shape);

    // Content loading: a field set by content is also remembered, so it still wins over the preset applied
    // on wake.
    void RecordOverride(std::function<void(ParticleEmitter&)> apply) { _overrides.push_back(std::move(apply)); }

private:
    float Random01();
    float RandomRange(Vec2 range) { return range.x + (range.y - range.x) * Random01(); }
    void Spawn(Vec2 origin, Color burstColor, bool useBurstColor);
    Vec2 EmitterPosition() const;

    std::mt19937 _rng;
    bool _seeded = false;
    bool _playing = false;
    float _cycleTime = 0;
    float _rateAccumulator = 0;
    float _burstTimer = 0;
    bool _firstBurstDone = false;
    int _emitted = 0;
    std::vector<Particle> _particles;
    std::vector<std::function<void(ParticleEmitter&)>> _overrides;
    std::string _appliedPreset;  // what ApplyPreset last set up, so waking does not undo later changes
};

}  // namespace Engine
