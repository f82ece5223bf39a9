/*
 * Supplies a pose's resting values and translates its enums to and from text names. Each enum has
 * one table indexed by enumerator value, so a match at position i casts straight back. Matching is
 * case-sensitive, and unknown names give nullopt.
 */
#include "engine/skeleton/skeleton_pose.h"

namespace Engine {

namespace {
// Keep in PoseChannel order; a channel added without a name leaves a null entry that
// ChannelFromName would compare against.
constexpr const char* CHANNEL_NAMES[POSE_CHANNEL_COUNT] = {
    "squash", "bounce", "tilt",  "spin",     "eyeOpen", "lookX", "lookY",
    "mouthOpen", "arms", "armLeft", "armRight", "tears", "blush", "sparkle"};
constexpr const char* MOUTH_NAMES[] = {"smile", "open", "o", "flat", "sad"};
constexpr const char* EYES_NAMES[] = {"skin", "happy", "closed", "cross", "wide"};
}  // namespace

std::array<float, POSE_CHANNEL_COUNT> SkeletonPose::RestValues() {
    std::array<float, POSE_CHANNEL_COUNT> v{};
    // The braces zero the other channels; zero here would mean closed eyes.
    v[static_cast<size_t>(PoseChannel::EyeOpen)] = 1;
    return v;
}

bool SkeletonPose::IsAdditive(PoseChannel c) {
    // A new channel counts as replaced, not summed, until listed here.
    return c == PoseChannel::Squash || c == PoseChannel::Bounce || c == PoseChannel::Tilt || c == PoseChannel::Spin;
}

const char* SkeletonPose::ChannelName(PoseChannel c) { return CHANNEL_NAMES[static_cast<size_t>(c)]; }

std::optional<PoseChannel> SkeletonPose::ChannelFromName(const std::string& name) {
    for (size_t i = 0; i < POSE_CHANNEL_COUNT; ++i) {
        if (name == CHANNEL_NAMES[i]) return static_cast<PoseChannel>(i);
    }
    return std::nullopt;
}

const char* SkeletonPose::MouthName(MouthShape m) { return MOUTH_NAMES[static_cast<size_t>(m)]; }

std::optional<MouthShape> SkeletonPose::MouthFromName(const std::string& name) {
    for (size_t i = 0; i < std::size(MOUTH_NAMES); ++i) {
        // "sad" matches at i = 4, giving MouthShape::Sad.
        if (name == MOUTH_NAMES[i]) return static_cast<MouthShape>(i);
    }
    return std::nullopt;
}

const char* SkeletonPose::EyesName(EyeExpression e) { return EYES_NAMES[static_cast<size_t>(e)]; }

std::optional<EyeExpression> SkeletonPose::EyesFromName(const std::string& name) {
    for (size_t i = 0; i < std::size(EYES_NAMES); ++i) {
        if (name == EYES_NAMES[i]) return static_cast<EyeExpression>(i);
    }
    return std::nullopt;
}

}  // namespace Engine
