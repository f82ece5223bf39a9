#pragma once
// SkeletonPose: everything the ball figure's drawing needs to know about one instant of its animation —
// body squash and hop, tilt and spin, eye openness and gaze, mouth shape, the little arms, tears, blush
// and sparkles. Animations write these channels; the painter reads them.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace Engine {

// Numeric channels. The body channels (squash .. spin) add up across tracks, so a base breathing loop keeps
// breathing under an overlay's hop; the face and arm channels are replaced by the higher track.
enum class PoseChannel {
    Squash,     // + wider and shorter, - taller and thinner (volume kept)
    Bounce,     // hop height in body radii
    Tilt,       // lean in degrees, counter-clockwise
    Spin,       // extra turn of the whole figure in degrees
    EyeOpen,    // 0 closed .. 1 open
    LookX,      // gaze -1 left .. 1 right
    LookY,      // gaze -1 down .. 1 up
    MouthOpen,  // 0 shut .. 1 wide open
    Arms,       // 0 tucked away .. 1 fully out
    ArmLeft,    // degrees from hanging down (0) through sideways (90) to straight up (180)
    ArmRight,
    Tears,      // 0 .. 1
    Blush,      // 0 .. 1
    Sparkle,    // 0 .. 1, twinkling stars around the figure
    COUNT
};
constexpr size_t POSE_CHANNEL_COUNT = static_cast<size_t>(PoseChannel::COUNT);

enum class MouthShape { Smile, Open, O, Flat, Sad };
// How the eyes are drawn: in the skin's own style, or an expression that overrides it.
enum class EyeExpression { Skin, Happy, Closed, Cross, Wide };

struct SkeletonPose {
    std::array<float, POSE_CHANNEL_COUNT> values = RestValues();
    MouthShape mouth = MouthShape::Smile;
    EyeExpression eyes = EyeExpression::Skin;
    // Seconds the animation state has run: drives the bits that move on their own (tear drops, twinkles).
    float clock = 0;

    float operator[](PoseChannel c) const { return values[static_cast<size_t>(c)]; }
    float& operator[](PoseChannel c) { return values[static_cast<size_t>(c)]; }

    static std::array<float, POSE_CHANNEL_COUNT> RestValues();
    static float RestValue(PoseChannel c) { return RestValues()[static_cast<size_t>(c)]; }
    // True for the channels that sum across tracks.
    static bool IsAdditive(PoseChannel c);

    static const char* ChannelName(PoseChannel c);
    static std::optional<PoseChannel> ChannelFromName(const std::string& name);
    static const char* MouthName(MouthShape m);
    static std::optional<MouthShape> MouthFromName(const std::string& name);
    static const char* EyesName(EyeExpression e);
    static std::optional<EyeExpression> EyesFromName(const std::string& name);
};

}  // namespace Engine
