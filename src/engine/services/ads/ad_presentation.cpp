/*
 * Runs one full-screen ad from its first frame to its close: the countdown, the reward, the close
 * button and the drawing. Advance moves the time on and may earn the reward or close the ad,
 * HandleInput closes it for the player, and both end in Close, which reports the closing once.
 * LayoutFor turns card units into output pixels for the hit test as well as for Draw. Once closed,
 * the ad ignores further time and input, but Draw does not check for that, so the caller decides
 * when to stop drawing.
 */
#include "engine/services/ads/ad_presentation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"

namespace Engine {
namespace {

// The card is laid out in these units and scaled to the screen (720 lines high, like the rest of the UI).
constexpr float CARD_W = 600;
constexpr float CARD_H = 420;
constexpr float LAYOUT_LINES = 720;
// Distance of the button's centre from both the top and the right edge of the card. LayoutFor and
// Draw share these constants, so a change moves the picture and the clickable area together.
constexpr float CLOSE_INSET = 36;
constexpr float CLOSE_RADIUS = 22;
constexpr Vec2 RING_CENTER{100, 342};
constexpr float RING_RADIUS = 42;

// Moves the colour up a byte to make room for an opaque alpha, so 0x2B2D42 becomes 0x2B2D42FF, and
// then sets the alpha asked for.
Color Hex(uint32_t rgb, float alpha = 1) { return Color::FromRGBA((rgb << 8) | 0xFF).WithAlpha(alpha); }

}  // namespace

AdPresentation::Layout AdPresentation::LayoutFor(Size2i screen) {
    // At least one pixel each way keeps the scale above zero, even for an empty screen size.
    const float w = static_cast<float>(std::max(screen.width, 1));
    const float h = static_cast<float>(std::max(screen.height, 1));
    // Fit the card with a margin on narrow screens too.
    const float scale = std::min(h / LAYOUT_LINES, w / (CARD_W + 40));
    Layout out;
    out.scale = scale;
    // At 1920x1080 the scale is min(1.5, 3) = 1.5, so the card is 900x630 at (510, 225) and the
    // close button is centred at (1356, 279) with radius 33. At 600x1200 the width decides: 600 /
    // 640 = 0.9375 leaves 18.75 pixels on either side.
    out.card = {(w - CARD_W * scale) * 0.5f, (h - CARD_H * scale) * 0.5f, CARD_W * scale, CARD_H * scale};
    out.closeCenter = {out.card.x + (CARD_W - CLOSE_INSET) * scale, out.card.y + CLOSE_INSET * scale};
    out.closeRadius = CLOSE_RADIUS * scale;
    out.ringCenter = {out.card.x + RING_CENTER.x * scale, out.card.y + RING_CENTER.y * scale};
    out.ringRadius = RING_RADIUS * scale;
    return out;
}

// A negative duration becomes zero. The timer is then done from the start, but a reward is still
// given only by the first Advance.
AdPresentation::AdPresentation(Kind kind, double duration, std::optional<double> autoCloseAfter,
                               Callbacks callbacks)
    : _kind(kind),
      _duration(std::max(0.0, duration)),
      _autoCloseAfter(autoCloseAfter),
      _callbacks(std::move(callbacks)) {}

double AdPresentation::Remaining() const { return std::max(0.0, _duration - _elapsed); }

void AdPresentation::Advance(double seconds) {
    if (_closed) return;
    // Negative steps count as zero, so the elapsed time never runs backwards.
    _elapsed += std::max(0.0, seconds);
    if (_kind == Kind::Rewarded && !_rewardEarned && timerDone()) {
        // Set before the callback, so a nested Advance cannot pay the reward twice. The object is
        // still used after the callback returns, so the callback must not destroy it.
        _rewardEarned = true;
        if (_callbacks.rewardEarned) _callbacks.rewardEarned();
    }
    // Checked after the reward, so with both moments at 5 seconds the step that gets there earns
    // first and closes second. If the reward callback has already closed the ad, Close does
    // nothing.
    if (_autoCloseAfter && _elapsed >= *_autoCloseAfter) Close();
}

void AdPresentation::HandleInput() {
    if (_closed) return;
    if (Input::backKeyReleased()) {
        Close();
        return;
    }
    const Layout layout = LayoutFor(Graphics::ScreenSize());
    const auto onButton = [&](Vec2 windowPoint) {
        // Pointer positions are in window coordinates and the layout is in output pixels, so the
        // point is converted before measuring.
        return Vec2::Distance(Graphics::WindowToScreen(windowPoint), layout.closeCenter) <= layout.closeRadius;
    };
    for (const Pointer& p : Input::touches()) {
        // A press that started on the button and was let go on it; a canceled touch is no click.
        if (p.phase == PointerPhase::Ended && onButton(p.startPosition) && onButton(p.position)) {
            Close();
            return;
        }
    }
}

void AdPresentation::Close() {
    if (_closed) return;
    // Marked closed before the callback runs, so a callback that calls Close again returns at once
    // instead of recursing.
    _closed = true;
    if (_callbacks.closed) _callbacks.closed();
}

void AdPresentation::Draw(Renderer& r) const {
    // The button is drawn for this size but hit-tested for Graphics::ScreenSize(), so the two must
    // agree for a click to land where the button shows.
    const Size2i screen = r.OutputSize();
    const Layout layout = LayoutFor(screen);
    const float k = layout.scale;
    const bool rewarded = _kind == Kind::Rewarded;
    const Color ink = Hex(0x2B2D42);
    const Color accent = rewarded ? Hex(0x2FBF71) : Hex(0x4C8DFF);

    // The game is still there, dimmed, behind the ad.
    r.FillRect({0, 0, float(screen.width), float(screen.height)}, Hex(0x0B0E1A, 0.78f));

    // From here to PopTransform, coordinates are card units measured from the card's top left
    // corner; the dimming above is in output pixels and has to come before this.
    r.PushTransform(Affine2D{k, 0, 0, k, layout.card.x, layout.card.y});
    r.FillShadowRect({0, 10, CARD_W, CARD_H}, 28, 26, Hex(0x000000, 0.45f));
    r.FillRoundedRect({0, 0, CARD_W, CARD_H}, 28, Paint::Linear({0, 0}, {0, CARD_H}, Hex(0xFFFFFF), Hex(0xE9EDF5)));

    TextStyle badgeText;
    badgeText.size = 20;
    badgeText.bold = true;
    badgeText.color = ink;
    badgeText.align = TextAlign::Center;
    badgeText.anchor = TextAnchor::Middle;
    r.FillRoundedRect({24, 20, 56, 32}, 9, Hex(0xFFC93C));
    r.DrawText("Ad", {52, 36}, badgeText);

    // The text styles are copied from one another, so a change to badgeText also reaches the
    // title, headline, button, countdown and status texts unless they override it.
    TextStyle title = badgeText;
    title.size = 26;
    r.DrawText(rewarded ? "Rewarded video" : "Advertisement", {CARD_W * 0.5f, 36}, title);

    // The "creative": a made-up game being advertised.
    const Rect creative{36, 70, CARD_W - 72, 200};
    r.FillRoundedRect(creative, 20,
                      Paint::Linear({creative.x, creative.y}, {creative.x + creative.width, creative.y + creative.height},
                                    Hex(0x7B5CFF), Hex(0x3FB6FF)));
    const Vec2 bubbles[] = {{90, 120}, {150, 220}, {470, 110}, {520, 215}, {410, 235}};
    const float radii[] = {26, 18, 22, 30, 12};
    // The count must match the length of both bubbles and radii.
    for (int i = 0; i < 5; ++i) {
        const Vec2 c = bubbles[i];
        r.FillCircle(c, radii[i], Paint::Radial({c.x - radii[i] * 0.35f, c.y - radii[i] * 0.35f}, radii[i] * 1.3f,
                                                Hex(0xFFFFFF, 0.9f), Hex(0xFFFFFF, 0.18f)));
    }
    TextStyle headline = title;
    headline.size = 34;
    headline.color = Color::White();
    headline.outline = 2;
    headline.outlineColor = Hex(0x2B1D6B, 0.6f);
    headline.shadowOffset = {0, 3};
    r.DrawText("Bubble Pop Party", {CARD_W * 0.5f, 145}, headline);
    r.FillRoundedRect({CARD_W * 0.5f - 80, 182, 160, 44}, 22, Hex(0xFFC93C));
    TextStyle install = badgeText;
    install.size = 20;
    r.DrawText("Play free", {CARD_W * 0.5f, 204}, install);

    // Countdown ring: the part still to watch, with the seconds left in its middle.
    const double fraction = _duration > 0 ? Remaining() / _duration : 0.0;
    r.StrokeCircle(RING_CENTER, RING_RADIUS, 8, Hex(0xD9DEE8));
    if (fraction > 0) {
        r.StrokeArc(RING_CENTER, RING_RADIUS, -90, -90 + 360 * float(fraction), 8, accent);
        TextStyle seconds = badgeText;
        seconds.size = 32;
        // Rounding up shows 5 with 4.2 seconds left, and keeps 0 from appearing while the arc is
        // still drawn.
        r.DrawText(std::to_string(static_cast<int>(std::ceil(Remaining()))), RING_CENTER, seconds);
    } else {
        r.FillCircle(RING_CENTER, RING_RADIUS + 4, accent);
        r.DrawPolyline({{RING_CENTER.x - 16, RING_CENTER.y + 1}, {RING_CENTER.x - 4, RING_CENTER.y + 13},
                        {RING_CENTER.x + 18, RING_CENTER.y - 12}},
                       8, Color::White());
    }

    TextStyle status = badgeText;
    status.size = 24;
    status.align = TextAlign::Left;
    TextStyle hint = status;
    hint.size = 17;
    hint.bold = false;
    hint.color = Hex(0x6B7088);
    const int secondsLeft = static_cast<int>(std::ceil(Remaining()));
    std::string statusText, hintText;
    if (rewarded) {
        // The text follows the reward flag rather than the timer, so it announces the reward only
        // once Advance has granted it.
        statusText = _rewardEarned ? "Reward earned!" : "Reward in " + std::to_string(secondsLeft) + " s";
        hintText = _rewardEarned ? "Close the ad to collect it" : "Closing now gives no reward";
    } else {
        statusText = timerDone() ? "Thanks for watching" : "Ad ends in " + std::to_string(secondsLeft) + " s";
        hintText = "Close the ad at any time";
    }
    r.DrawText(statusText, {170, 328}, status);
    r.DrawText(hintText, {170, 362}, hint);

    // Close button; it lights up once closing no longer costs anything.
    const Vec2 cc{CARD_W - CLOSE_INSET, CLOSE_INSET};
    // An interstitial has nothing to lose, so its button is lit from the start.
    const bool free = !rewarded || _rewardEarned;
    r.FillShadowCircle({cc.x, cc.y + 2}, CLOSE_RADIUS, 6, Hex(0x000000, 0.3f));
    r.FillCircle(cc, CLOSE_RADIUS, free ? accent : Hex(0x4A4E63));
    r.DrawLine({cc.x - 8, cc.y - 8}, {cc.x + 8, cc.y + 8}, 4, Color::White());
    r.DrawLine({cc.x + 8, cc.y - 8}, {cc.x - 8, cc.y + 8}, 4, Color::White());
    r.PopTransform();
}

}  // namespace Engine
