/*
 * Draws one ball figure from a skin and a pose. Most shapes are built in figure space, where the
 * body is a unit circle, cut there against the body, eye or mouth outline, and then sent through a
 * Mapper that mirrors, turns and squashes them. Draw prepares the palette and the mapper and
 * paints back to front, from the shadow to the sparkles. The shadow, the body's light and gloss
 * and the sparkles are placed directly in drawing space, so they do not turn with the figure.
 * Between frames only the unit circle and the clipped patterns are kept.
 */
#include "engine/skeleton/skeleton_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/renderer.h"

namespace Engine {

namespace {

using Poly = std::vector<Vec2>;

// ---- Geometry ----

// The part of `subject` where Dot(n, p) <= d.
Poly ClipHalfPlane(const Poly& subject, Vec2 n, float d) {
    // One pass over the edges keeps the inside corners and adds a point where an edge crosses the
    // line. The divisor da - db cannot be zero there, because one distance is positive and the
    // other is not. With da = -1 and db = 3 the crossing lies at -1 / -4 = 0.25 of the way from a
    // to b.
    Poly out;
    const size_t count = subject.size();
    for (size_t i = 0; i < count; ++i) {
        const Vec2 a = subject[i], b = subject[(i + 1) % count];
        const float da = Vec2::Dot(n, a) - d, db = Vec2::Dot(n, b) - d;
        if (da <= 0) out.push_back(a);
        if ((da <= 0) != (db <= 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// `subject` cut to the inside of a convex, counter-clockwise `clip`.
Poly ClipConvex(Poly subject, const Poly& clip) {
    // Cutting by one edge after another gives the intersection because clip is convex; a clockwise
    // clip would keep the outer side of each edge instead. The normal need not have unit length,
    // as the cut uses only signs and ratios of distances. The edge from (1, 0) to (0, 1) gives n =
    // (1, 1), pointing away from the origin.
    for (size_t i = 0; i < clip.size() && subject.size() >= 3; ++i) {
        const Vec2 a = clip[i], b = clip[(i + 1) % clip.size()];
        const Vec2 n{b.y - a.y, a.x - b.x};  // outward for a counter-clockwise polygon
        subject = ClipHalfPlane(subject, n, Vec2::Dot(n, a));
    }
    return subject.size() >= 3 ? subject : Poly{};
}

// With positive radii the points run counter-clockwise and the first is not repeated at the end,
// so the result can serve as the clip of ClipConvex.
Poly Ellipse(Vec2 c, Vec2 r, int segments = 40, float rotationDeg = 0) {
    Poly p;
    p.reserve(segments);
    const float cr = std::cos(rotationDeg * DEG2RAD), sr = std::sin(rotationDeg * DEG2RAD);
    for (int i = 0; i < segments; ++i) {
        const float a = 2 * PI * float(i) / float(segments);
        const Vec2 e{std::cos(a) * r.x, std::sin(a) * r.y};
        p.push_back({c.x + e.x * cr - e.y * sr, c.y + e.x * sr + e.y * cr});
    }
    return p;
}

// Corners alternate between the outer and inner radius, starting with a tip at rotationDeg. Five
// points give ten corners 36 degrees apart. The outline is concave, so a star may be the subject
// of ClipConvex but not its clip.
Poly Star(Vec2 c, float outer, float inner, int points, float rotationDeg = 90) {
    Poly p;
    for (int i = 0; i < points * 2; ++i) {
        const float a = (rotationDeg + 180.0f * float(i) / float(points)) * DEG2RAD;
        const float r = (i % 2 == 0) ? outer : inner;
        p.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return p;
}

// Each corner is a quarter circle of six points 18 degrees apart, 24 points in all. The shape is
// built around the origin and moved to c last, so that the rotation turns it about its own centre.
Poly RoundedSquare(Vec2 c, float half, float corner, float rotationDeg = 0) {
    Poly p;
    const Vec2 centres[4] = {{half - corner, half - corner}, {-half + corner, half - corner},
                             {-half + corner, -half + corner}, {half - corner, -half + corner}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= 5; ++i) {
            const float a = (90.0f * k + 18.0f * i) * DEG2RAD;
            p.push_back(centres[k] + Vec2{std::cos(a), std::sin(a)} * corner);
        }
    }
    for (auto& v : p) v = c + v.Rotated(rotationDeg);
    return p;
}

// A rectangle along direction `dir` (unit) centred on c.
Poly Band(Vec2 c, Vec2 dir, float length, float width) {
    // dir must have unit length, or both length and width would be scaled by it.
    const Vec2 n{-dir.y, dir.x};
    const Vec2 h = dir * (length * 0.5f), w = n * (width * 0.5f);
    return {c - h - w, c + h - w, c + h + w, c - h + w};
}

// Built once on the first call. Its 96 corners lie on the circle and its sides inside it, so
// shapes cut to it never reach past the body's edge.
const Poly& UnitCircle() {
    static const Poly circle = Ellipse({0, 0}, {1, 1}, 96);
    return circle;
}

// Where a point of the figure (unit body radius, turning with it) lands in the drawing space: mirrored,
// turned, squashed about the body centre, which sits so the squashed body still touches the ground.
struct Mapper {
    float cs = 1, sn = 0;
    bool mirror = false;
    float sx = 1, sy = 1;
    Vec2 center;
    float scale = 1;  // line widths

    // The squash comes after the turn, so it stays aligned with the ground however far the figure
    // has spun. With a quarter turn, sx = 1.25 and sy = 0.8, the point (1, 0) turns to (0, 1) and
    // lands 0.8 above the centre. Mirroring reverses a polygon's winding, which is why clipping is
    // done before mapping.
    Vec2 operator()(Vec2 p) const {
        if (mirror) p.x = -p.x;
        const Vec2 q{p.x * cs - p.y * sn, p.x * sn + p.y * cs};
        return {center.x + q.x * sx, center.y + q.y * sy};
    }
    Poly operator()(const Poly& poly) const {
        Poly out;
        out.reserve(poly.size());
        for (const Vec2& p : poly) out.push_back((*this)(p));
        return out;
    }
};

// ---- Colours ----

Color Hex(uint32_t rgb, float a = 1) { return Color::FromRGBA((rgb << 8) | 0xFF).WithAlpha(a); }
Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
// The weights add up to 1, so white gives 1 and black 0, and green counts most.
float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

struct Palette {
    Color body, secondary, outline;
    Color ink;       // face lines: dark on light bodies, light on dark ones so the face always reads
    Color eyeRim;
    Color pupil = Hex(0x2A2233);
    Color mouth = Hex(0x5C1A2B);
    Color tongue = Hex(0xFF7E93);
    Color white = Hex(0xFFFFFF);
};

Palette MakePalette(const SkeletonSkin& skin) {
    Palette p;
    p.body = skin.body;
    p.secondary = skin.secondary;
    p.outline = skin.outline;
    // A body of (0.1, 0.1, 0.3) has a luminance of about 0.11 and gets light face lines; the
    // default grey is far above 0.2 and gets dark ones.
    const bool dark = Luminance(skin.body) < 0.2f;
    p.ink = dark ? Mix(skin.secondary, Color::White(), 0.6f) : Mix(skin.outline, Hex(0x1A0F1E), 0.5f);
    p.eyeRim = Mix(skin.outline, Hex(0x1A0F1E), 0.35f);
    return p;
}

// Clipping may leave nothing of a shape, so callers can pass its result here without checking the
// size.
void Fill(Renderer& r, const Mapper& m, const Poly& figure, const Paint& paint) {
    if (figure.size() >= 3) r.FillPolygon(m(figure), paint);
}

// The points are mapped but the width is only multiplied by m.scale, so a line keeps an even
// thickness when the body is squashed.
void Stroke(Renderer& r, const Mapper& m, const Poly& figure, float width, Color color, bool closed = false) {
    if (figure.size() < 2) return;
    r.DrawPolyline(m(figure), width * m.scale, color, LineCap::Round, closed);
}

// y = base + height * (1 - (x/halfWidth)^2) from -halfWidth to +halfWidth.
Poly Parabola(Vec2 c, float halfWidth, float height, float base = 0, int steps = 12) {
    // The ends sit at c.y + base and the middle at c.y + base + height, so a positive height gives
    // an arch and a negative one a cup. Callers use the sign to tell a smile from a frown.
    Poly p;
    for (int i = 0; i <= steps; ++i) {
        const float u = -1 + 2 * float(i) / float(steps);
        p.push_back({c.x + u * halfWidth, c.y + base + height * (1 - u * u)});
    }
    return p;
}

// ---- Patterns (figure space, cut to the body) ----

std::vector<Poly> PatternShapes(SkinPattern pattern) {
    // Shapes may overhang the body freely, because all of them are cut to the unit circle at the
    // end.
    std::vector<Poly> shapes;
    switch (pattern) {
        case SkinPattern::Plain:
            break;
        case SkinPattern::Stripes: {
            const Vec2 dir = Vec2{1, 0}.Rotated(-28);
            const Vec2 n{-dir.y, dir.x};
            // Bands 0.2 wide are spaced 0.46 apart and shifted by 0.1 to avoid symmetry about the
            // centre. The outermost two, at -1.28 and 1.48, miss the body and are dropped by the
            // clipping; the one at 1.02 leaves a sliver, since its inner edge is at 0.92.
            for (int k = -3; k <= 3; ++k) shapes.push_back(Band(n * (0.46f * k + 0.1f), dir, 3.0f, 0.2f));
            break;
        }
        case SkinPattern::Dots: {
            struct D { float x, y, r; };
            for (const D d : {D{-0.56f, 0.62f, 0.15f}, D{0.5f, 0.7f, 0.12f}, D{0.02f, 0.9f, 0.1f},
                              D{-0.9f, 0.12f, 0.13f}, D{0.9f, 0.2f, 0.11f}, D{-0.72f, -0.52f, 0.16f},
                              D{0.74f, -0.5f, 0.14f}, D{-0.24f, -0.86f, 0.12f}, D{0.3f, -0.9f, 0.1f}}) {
                shapes.push_back(Ellipse({d.x, d.y}, {d.r, d.r}, 28));
            }
            break;
        }
        case SkinPattern::Star:
            shapes.push_back(Star({0.52f, 0.6f}, 0.24f, 0.11f, 5, 100));
            shapes.push_back(Star({-0.6f, 0.58f}, 0.13f, 0.06f, 5, 80));
            shapes.push_back(Star({-0.72f, -0.5f}, 0.16f, 0.075f, 5, 95));
            shapes.push_back(Star({0.74f, -0.42f}, 0.12f, 0.055f, 5, 85));
            shapes.push_back(Star({0.05f, -0.86f}, 0.1f, 0.045f, 5, 90));
            break;
        case SkinPattern::Ring: {
            // A belt round the lower body, bowed as seen on a sphere.
            Poly belt;
            // The lower edge is laid from left to right and the upper one back again, 0.24 higher,
            // to form a closed outline. At the middle the belt spans -0.66 to -0.42, at x = 1 it
            // spans -0.5 to -0.26. Running to 1.1 on both sides leaves the ends to be cut by the
            // circle.
            const int steps = 24;
            for (int i = 0; i <= steps; ++i) {
                const float x = -1.1f + 2.2f * float(i) / float(steps);
                belt.push_back({x, -0.5f - 0.16f * (1 - x * x)});
            }
            for (int i = steps; i >= 0; --i) {
                const float x = -1.1f + 2.2f * float(i) / float(steps);
                belt.push_back({x, -0.5f - 0.16f * (1 - x * x) + 0.24f});
            }
            shapes.push_back(belt);
            // And a crown stripe to balance it.
            Poly cap;
            for (int i = 0; i <= steps; ++i) {
                const float x = -1.1f + 2.2f * float(i) / float(steps);
                cap.push_back({x, 0.62f - 0.1f * (1 - x * x)});
            }
            cap.push_back({1.1f, 1.2f});
            cap.push_back({-1.1f, 1.2f});
            shapes.push_back(cap);
            break;
        }
        case SkinPattern::Split: {
            const Vec2 dir = Vec2{0, 1}.Rotated(-24);
            const Vec2 n{dir.y, -dir.x};  // to the right of the line
            // A band 2 wide, centred 1 away from the middle, has its near edge exactly through the
            // body's centre, so it covers one half.
            shapes.push_back(Band(n * 1.0f, dir, 3.0f, 2.0f));
            break;
        }
        case SkinPattern::Checker: {
            const float cell = 0.46f;
            // The cells reach from -1.84 to 2.3 on both axes before the turn, enough to cover the
            // unit body at any rotation. Cells with an odd i + j are kept, which leaves the gaps
            // in body colour.
            for (int i = -4; i <= 4; ++i) {
                for (int j = -4; j <= 4; ++j) {
                    if (((i + j) & 1) == 0) continue;
                    const Vec2 c = Vec2{(i + 0.5f) * cell, (j + 0.5f) * cell}.Rotated(45);
                    shapes.push_back(Band(c, Vec2{1, 0}.Rotated(45), cell, cell));
                }
            }
            break;
        }
    }
    // Shapes that lie wholly outside the body vanish here, so the drawing code receives only
    // polygons it can fill.
    std::vector<Poly> clipped;
    for (auto& s : shapes) {
        Poly c = ClipConvex(s, UnitCircle());
        if (c.size() >= 3) clipped.push_back(std::move(c));
    }
    return clipped;
}

const std::vector<Poly>& PatternFor(SkinPattern p) {
    // Indexed by the enum's value, so the entries must stay in the order of SkinPattern, and a new
    // pattern needs both an entry and a larger array. All patterns are clipped together on first
    // use, which spares that work on each frame.
    static const std::array<std::vector<Poly>, 7> cache = {
        PatternShapes(SkinPattern::Plain), PatternShapes(SkinPattern::Stripes), PatternShapes(SkinPattern::Dots),
        PatternShapes(SkinPattern::Star),  PatternShapes(SkinPattern::Ring),    PatternShapes(SkinPattern::Split),
        PatternShapes(SkinPattern::Checker)};
    return cache[static_cast<size_t>(p)];
}

// ---- Parts ----

void DrawShadow(Renderer& r, const SkeletonPose& pose, const Mapper& m) {
    // A soft pool on the ground under the body, smaller and fainter the higher the hop.
    const float lift = std::max(0.0f, pose[PoseChannel::Bounce]);
    // A lift of 0.5 gives k = 0.55, which narrows the pool to 0.82 of its resting width and lowers
    // its alpha to 0.176. From a lift of about 0.72 upwards k stays at 0.35, so the shadow does
    // not disappear.
    const float k = std::clamp(1 - lift * 0.9f, 0.35f, 1.0f);
    const float width = 0.92f * m.sx * (0.6f + 0.4f * k), flat = 0.2f;
    const Color shade(0.05f, 0.04f, 0.16f, 0.32f * k);
    // The pool is fixed to the ground line y = -1 and ignores m.center, so it stays down while the
    // body hops. The transform flattens a circle to a fifth of its height.
    r.PushTransform(Affine2D{1, 0, 0, flat, 0, -1.0f});
    r.FillCircle({0, 0}, width, Paint::Radial({0, 0}, width, {{0, shade}, {0.55f, shade.WithAlpha(shade.a * 0.6f)}, {1, shade.WithAlpha(0)}}));
    r.PopTransform();
}

void DrawArms(Renderer& r, const SkeletonPose& pose, const Mapper& m, const Palette& pal) {
    // At 1 the hand is 0.82 from the shoulder; below 0.02 the arms count as tucked in and are
    // skipped.
    const float out = std::clamp(pose[PoseChannel::Arms], 0.0f, 1.2f);
    if (out < 0.02f) return;
    const float k = m.scale;
    for (int side : {-1, 1}) {
        const float angle = (side < 0 ? pose[PoseChannel::ArmLeft] : pose[PoseChannel::ArmRight]) * DEG2RAD;
        const Vec2 shoulder{side * 0.82f, -0.06f};
        // Angle 0 hangs straight down, 90 points straight out and 180 straight up. Multiplying the
        // sine by side makes the same angle swing both arms outwards.
        const Vec2 dir{side * std::sin(angle), -std::cos(angle)};
        const Vec2 hand = shoulder + dir * (0.3f + 0.52f * out);
        const Vec2 a = m(shoulder), b = m(hand);
        const float arm = 0.1f * k, fist = 0.165f * k * std::min(1.0f, 0.4f + out), rim = 0.05f * k;
        // Both outline shapes go down before either fill. Drawing the arm complete and then the
        // fist would leave an outline across the wrist.
        r.FillCapsule(a, b, arm + rim, pal.outline);
        r.FillCircle(b, fist + rim, pal.outline);
        r.FillCapsule(a, b, arm, pal.body);
        r.FillCircle(b, fist, Paint::Radial(b + Vec2{-0.4f, 0.45f} * fist, fist * 1.4f, Mix(pal.body, Color::White(), 0.35f), pal.body));
    }
}

void DrawBody(Renderer& r, const SkeletonSkin& skin, const Mapper& m, const Palette& pal) {
    // A circle looks the same after any turn, so the body is drawn as a plain ellipse from the
    // mapper's centre and squash. The belly or pattern goes through the mapper and shows the
    // rotation.
    const Vec2 c = m.center, radii{m.sx, m.sy};
    r.FillEllipse(c, radii, pal.body);
    if (skin.pattern == SkinPattern::Plain) {
        // A softer belly keeps a plain ball from looking flat.
        const Poly belly = ClipConvex(Ellipse({0, -0.62f}, {0.72f, 0.46f}, 40), UnitCircle());
        Fill(r, m, belly, Mix(pal.body, pal.secondary, 0.45f));
    } else {
        for (const Poly& shape : PatternFor(skin.pattern)) Fill(r, m, shape, pal.secondary);
    }
    if (skin.pattern == SkinPattern::Checker) {
        // A busy all-over pattern would swallow the face: clear a soft patch of body colour behind it.
        const Vec2 at = m(Vec2{0, -0.08f});
        const float rad = 0.78f * m.scale;
        r.FillEllipse(at, {rad, rad * 0.8f},
                      Paint::Radial(at, rad, {{0, pal.body}, {0.62f, pal.body.WithAlpha(0.9f)}, {1, pal.body.WithAlpha(0)}}));
    }
    // Light from the upper left over body and pattern alike: a sheen there, shade towards the lower right.
    const Vec2 light = c + Vec2{-0.36f * m.sx, 0.42f * m.sy};
    // The two middle stops are fully transparent, so the change from white sheen to dark shade
    // happens where neither can be seen.
    r.FillEllipse(c, radii,
                  Paint::Radial(light, 1.62f * std::max(m.sx, m.sy),
                                {{0.0f, Color(1, 1, 1, 0.3f)}, {0.32f, Color(1, 1, 1, 0.0f)},
                                 {0.62f, Color(0.1f, 0.02f, 0.15f, 0.0f)}, {1.0f, Color(0.1f, 0.02f, 0.15f, 0.34f)}}));
    // Bounce light along the lower rim.
    Poly rim;
    // The arc runs from -150 to -40 degrees, set 0.13 inside the edge so that the outline stroked
    // later does not cover it.
    for (int i = 0; i <= 16; ++i) {
        const float a = (-150.0f + 110.0f * float(i) / 16.0f) * DEG2RAD;
        rim.push_back(c + Vec2{std::cos(a) * (m.sx - 0.13f), std::sin(a) * (m.sy - 0.13f)});
    }
    r.DrawPolyline(rim, 0.07f, Color(1, 1, 1, 0.16f), LineCap::Round);
    // Stroked after the pattern and the shading so that it covers their edges along the rim.
    r.StrokeEllipse(c, radii, 0.085f, pal.outline);
    // Gloss: a curved streak and a dot, upper left.
    Poly streak;
    // The streak covers 104 to 148 degrees, and the dot at 164 continues the same curve at 0.74 of
    // the radius.
    for (int i = 0; i <= 12; ++i) {
        const float a = (104.0f + 44.0f * float(i) / 12.0f) * DEG2RAD;
        streak.push_back(c + Vec2{std::cos(a) * m.sx * 0.74f, std::sin(a) * m.sy * 0.74f});
    }
    r.DrawPolyline(streak, 0.13f, Color(1, 1, 1, 0.72f), LineCap::Round);
    const float dotAngle = 164.0f * DEG2RAD;
    r.FillCircle(c + Vec2{std::cos(dotAngle) * m.sx * 0.74f, std::sin(dotAngle) * m.sy * 0.74f}, 0.06f,
                 Color(1, 1, 1, 0.72f));
}

void DrawMark(Renderer& r, const SkeletonSkin& skin, const Mapper& m, const Palette& pal) {
    if (skin.mark == SkinMark::None) return;
    const Vec2 at{0, 0.6f};
    const bool round = skin.mark == SkinMark::Round;
    // The circle's area is about 0.075 and the square's about 0.078, so the two marks look equally
    // large and differ in shape alone.
    const Poly shape = round ? Ellipse(at, {0.155f, 0.155f}, 36) : RoundedSquare(at, 0.14f, 0.03f);
    Fill(r, m, shape, Mix(pal.secondary, Color::White(), 0.75f));
    Stroke(r, m, shape, 0.05f, pal.outline, true);
    // An inner shape of the body colour makes it a badge rather than a hole, and doubles the shape cue.
    const Poly inner = round ? Ellipse(at, {0.07f, 0.07f}, 24) : RoundedSquare(at, 0.065f, 0.012f);
    Fill(r, m, inner, pal.body);
}

// Sizes are in body radii. openCap multiplies the pose's openness, slant is the slope of the upper
// lid, and without sclera the eye has no white and takes one of the simpler paths in DrawEye.
struct EyeShape {
    float rx = 0.185f, ry = 0.23f, pupil = 0.13f;
    float openCap = 1, slant = 0;
    bool sclera = true, crescent = false, starPupil = false, bigShine = false, lid = false;
};

EyeShape ShapeFor(EyeStyle style) {
    EyeShape s;
    switch (style) {
        // Wink needs no shape of its own: DrawEye replaces one eye with an arch and draws the
        // other as a round one.
        case EyeStyle::Round: case EyeStyle::Wink: break;
        case EyeStyle::Big: s.rx = 0.22f; s.ry = 0.27f; s.pupil = 0.165f; s.bigShine = true; break;
        case EyeStyle::Happy: s.sclera = false; s.crescent = true; break;
        case EyeStyle::Sleepy: s.openCap = 0.52f; s.lid = true; break;
        case EyeStyle::Star: s.rx = 0.2f; s.ry = 0.25f; s.pupil = 0.15f; s.starPupil = true; break;
        case EyeStyle::Angry: s.openCap = 0.86f; s.slant = 0.5f; s.lid = true; break;
        case EyeStyle::Dot: s.sclera = false; s.pupil = 0.1f; break;
    }
    return s;
}

void DrawEye(Renderer& r, const Mapper& m, const Palette& pal, const SkeletonSkin& skin, const SkeletonPose& pose,
             Vec2 center, int side, Vec2 look) {
    // The pose's expression outranks the skin's style. Cross and Happy replace the eye outright,
    // Wide reshapes it, and Closed shuts it. Each early return leaves a finished eye, so the steps
    // further down can rely on one that is open and has a white.
    const EyeExpression ex = pose.eyes;
    EyeShape s = ShapeFor(skin.eyes);
    const float open = std::clamp(pose[PoseChannel::EyeOpen], 0.0f, 1.2f);
    const float lineW = 0.06f;

    if (ex == EyeExpression::Cross) {
        const float h = 0.1f;
        Stroke(r, m, {center + Vec2{-h, -h}, center + Vec2{h, h}}, lineW + 0.01f, pal.ink);
        Stroke(r, m, {center + Vec2{-h, h}, center + Vec2{h, -h}}, lineW + 0.01f, pal.ink);
        return;
    }
    // The winking eye is the one on the negative x side of the figure, so a mirrored figure winks
    // on the other side. It winks only under the Skin expression; the others override it.
    if (ex == EyeExpression::Happy || (ex == EyeExpression::Skin && skin.eyes == EyeStyle::Wink && side < 0)) {
        Stroke(r, m, Parabola(center, 0.14f, 0.1f, -0.04f), lineW, pal.ink);
        return;
    }
    if (ex == EyeExpression::Wide) {
        // Taking the larger of the style's size and the round eye's lets small eyes widen visibly
        // too. A round eye grows from 0.185 to about 0.207 across while its pupil shrinks from
        // 0.13 to 0.091. Turning the white on and the crescent off sends Happy and Dot skins down
        // the full path.
        s.rx = std::max(s.rx, 0.185f) * 1.12f;
        s.ry = std::max(s.ry, 0.23f) * 1.12f;
        s.pupil = std::max(s.pupil, 0.13f) * 0.7f;
        s.openCap = 1;
        s.slant = 0;
        s.lid = false;
        s.sclera = true;
        s.crescent = false;
    }
    // The style's cap makes some eyes shut earlier: a round eye closes below an EyeOpen of 0.12, a
    // sleepy one already below about 0.23, since 0.23 * 0.52 is 0.12.
    const float o = open * s.openCap;
    if (ex == EyeExpression::Closed || o < 0.12f) {
        Stroke(r, m, Parabola(center, 0.14f, -0.06f, 0.0f), lineW * 0.9f, pal.ink);
        return;
    }

    if (s.crescent) {
        // Smiling eyes: a dark crescent, its height following the openness.
        const float h = 0.2f * std::min(1.0f, o), w = 0.15f;
        Poly p;
        // The outer arc runs from right to left and the inner one, at 0.42 of the height, comes
        // back, leaving a crescent that is thick in the middle and thin at the ends.
        for (int i = 0; i <= 14; ++i) {
            const float a = PI * float(i) / 14.0f;
            p.push_back(center + Vec2{std::cos(a) * w, -0.06f + std::sin(a) * h});
        }
        for (int i = 14; i >= 0; --i) {
            const float a = PI * float(i) / 14.0f;
            p.push_back(center + Vec2{std::cos(a) * w * 0.98f, -0.06f + std::sin(a) * h * 0.42f});
        }
        Fill(r, m, p, pal.pupil);
        Fill(r, m, Ellipse(center + Vec2{-0.045f, 0.06f + 0.04f * std::min(1.0f, o)}, {0.032f, 0.032f}, 14),
             Color(1, 1, 1, 0.9f));
        return;
    }
    if (!s.sclera) {
        // With no white to move in, the pupil itself shifts slightly with the look, and closing
        // flattens it instead of cutting it with a lid.
        const Vec2 pc = center + Vec2{look.x * 0.04f, look.y * 0.03f};
        Fill(r, m, Ellipse(pc, {s.pupil, s.pupil * 1.15f * std::min(1.0f, o)}, 24), pal.pupil);
        Fill(r, m, Ellipse(pc + Vec2{-0.03f, 0.035f}, {0.028f, 0.028f}, 12), Color(1, 1, 1, 0.9f));
        return;
    }

    Poly sclera = Ellipse(center, {s.rx, s.ry}, 40);
    // The upper lid: y - side*slant*(x - cx) <= lidY, so an angry lid drops towards the nose.
    const float lidY = center.y + s.ry * (2 * std::min(o, 1.0f) - 1);
    const Vec2 n{-side * s.slant, 1};
    const float d = lidY - side * s.slant * center.x;
    const bool lidded = o < 0.999f || s.slant > 0;
    // Cut before the pupil and the shines are made, because they are clipped to this outline and
    // so disappear under the lid as well. The cut keeps it convex and counter-clockwise, as
    // ClipConvex requires.
    if (lidded) sclera = ClipHalfPlane(sclera, n, d);
    if (sclera.size() < 3) return;
    Fill(r, m, sclera, Paint::Linear(m(center + Vec2{0, s.ry}), m(center - Vec2{0, s.ry}), Hex(0xFFFFFF), Hex(0xE9ECF6)));

    // Travel depends on the room between pupil and rim: a round eye moves at most (0.185 - 0.13) *
    // 0.8 = 0.044 sideways, so the pupil stays within the white.
    const Vec2 pc = center + Vec2{look.x * (s.rx - s.pupil) * 0.8f, look.y * (s.ry - s.pupil) * 0.6f - 0.012f};
    const Poly pupil = ClipConvex(Ellipse(pc, {s.pupil, s.pupil * 1.08f}, 28), sclera);
    Fill(r, m, pupil, Paint::Radial(m(pc + Vec2{0, -0.3f * s.pupil}), s.pupil * m.scale * 1.1f,
                                    Mix(pal.pupil, Hex(0x6A5A8A), 0.35f), pal.pupil));
    const float p = s.pupil;
    if (s.starPupil) {
        // Starry eyes: a four-point twinkle for the shine, whole only while the eye is open enough for it.
        const Poly twinkle = Star(pc + Vec2{-0.3f * p, 0.3f * p}, 0.5f * p, 0.17f * p, 4, 90);
        if (std::all_of(twinkle.begin(), twinkle.end(), [&](Vec2 q) { return Vec2::Dot(n, q) <= d; })) {
            Fill(r, m, twinkle, Color(1, 1, 1, 0.95f));
        }
        Fill(r, m, ClipConvex(Ellipse(pc + Vec2{0.36f * p, -0.34f * p}, {0.16f * p, 0.16f * p}, 12), sclera),
             Color(1, 1, 1, 0.9f));
    } else {
        Fill(r, m, ClipConvex(Ellipse(pc + Vec2{-0.36f * p, 0.4f * p}, {0.34f * p, 0.34f * p}, 16), sclera),
             Color(1, 1, 1, 0.95f));
    }
    if (s.bigShine) {
        Fill(r, m, ClipConvex(Ellipse(pc + Vec2{0.34f * p, -0.36f * p}, {0.17f * p, 0.17f * p}, 12), sclera),
             Color(1, 1, 1, 0.9f));
    }
    Stroke(r, m, sclera, 0.035f, pal.eyeRim, true);
    // Slightly lowered lids cut the eye without a heavy line: a round eye at o = 0.95 is trimmed
    // but gets no lid stroke, while styles with lid set do.
    if (s.lid || (lidded && o < 0.9f)) {
        // The lid's edge: the points of the cut lying on the lid line.
        float minX = 1e9f, maxX = -1e9f;
        for (const Vec2& q : sclera) {
            // The cut points carry rounding errors, hence the tolerance. If no point lies on the
            // line, minX stays above maxX and the stroke is skipped.
            if (std::fabs(Vec2::Dot(n, q) - d) < 1e-4f) {
                minX = std::min(minX, q.x);
                maxX = std::max(maxX, q.x);
            }
        }
        if (minX < maxX) {
            auto onLid = [&](float x) { return Vec2{x, lidY + side * s.slant * (x - center.x)}; };
            Stroke(r, m, {onLid(minX - 0.02f), onLid(maxX + 0.02f)}, 0.055f, pal.ink);
        }
    }
}

void DrawMouth(Renderer& r, const Mapper& m, const Palette& pal, const SkeletonPose& pose, Vec2 c) {
    const float o = std::clamp(pose[PoseChannel::MouthOpen], 0.0f, 1.0f);
    const float lineW = 0.06f;
    // The tongue is clipped to the mouth, so callers must pass the outline in counter-clockwise
    // order. The ink goes last to cover the tongue's cut edge.
    auto filled = [&](const Poly& mouth, Vec2 tongueAt, Vec2 tongueR) {
        Fill(r, m, mouth, pal.mouth);
        Fill(r, m, ClipConvex(Ellipse(tongueAt, tongueR, 24), mouth), pal.tongue);
        Stroke(r, m, mouth, 0.045f, pal.ink, true);
    };
    switch (pose.mouth) {
        case MouthShape::Smile: {
            // A nearly closed mouth is a single line, as a filled shape would be too thin to read.
            // Its ends are 0.04 above c and its middle 0.04 below.
            if (o < 0.08f) {
                Stroke(r, m, Parabola(c, 0.17f, -0.08f, 0.04f), lineW, pal.ink);
                break;
            }
            const float w = 0.19f, depth = 0.07f + 0.18f * o;
            Poly p;
            for (int i = 0; i <= 12; ++i) {  // top edge, left to right, a gentle upward curve
                const float u = -1 + 2 * float(i) / 12.0f;
                p.push_back(c + Vec2{u * w, 0.04f + 0.03f * u * u});
            }
            for (int i = 1; i < 16; ++i) {  // round bottom, right to left
                const float a = -PI * float(i) / 16.0f;
                p.push_back(c + Vec2{std::cos(a) * w, 0.04f + std::sin(a) * depth});
            }
            // The outline was laid clockwise, top edge first, and the tongue clip in filled needs
            // the opposite order.
            std::reverse(p.begin(), p.end());
            filled(p, c + Vec2{0.02f, 0.04f - depth * 0.85f}, {w * 0.55f, depth * 0.45f});
            break;
        }
        case MouthShape::Open: {
            // Even at o = 0 the mouth is 0.075 high from its centre, so this shape never closes;
            // at 1 the radii are 0.16 and 0.185.
            const Vec2 rad{0.12f + 0.04f * o, 0.075f + 0.11f * o};
            const Poly p = Ellipse(c + Vec2{0, -0.02f}, rad, 32);
            filled(p, c + Vec2{0.0f, -0.02f - rad.y * 0.8f}, {rad.x * 0.65f, rad.y * 0.45f});
            break;
        }
        case MouthShape::O: {
            const float rad = 0.06f + 0.05f * o;
            const Poly p = Ellipse(c + Vec2{0, -0.02f}, {rad * 0.9f, rad}, 28);
            Fill(r, m, p, pal.mouth);
            Stroke(r, m, p, 0.045f, pal.ink, true);
            break;
        }
        case MouthShape::Flat:
            Stroke(r, m, {c + Vec2{-0.12f, 0.0f}, c + Vec2{0.12f, 0.0f}}, lineW, pal.ink);
            break;
        case MouthShape::Sad: {
            if (o < 0.08f) {
                Stroke(r, m, Parabola(c, 0.14f, 0.07f, -0.05f), lineW, pal.ink);
                break;
            }
            // A wail: the arch on top, a flat lower lip.
            const float w = 0.15f, height = 0.06f + 0.14f * o;
            Poly p;
            for (int i = 0; i <= 16; ++i) {
                const float a = PI * float(i) / 16.0f;  // right to left over the top
                p.push_back(c + Vec2{std::cos(a) * w, -0.05f + std::sin(a) * height});
            }
            // Starts at 1 and stops before 12 because the arch has already placed both corners.
            // Arch and lip together run counter-clockwise, so no reversal is needed here.
            for (int i = 1; i < 12; ++i) {
                const float u = -1 + 2 * float(i) / 12.0f;
                p.push_back(c + Vec2{u * w, -0.05f - 0.015f * (1 - u * u)});
            }
            filled(p, c + Vec2{0, -0.06f}, {w * 0.5f, height * 0.35f});
            break;
        }
    }
}

void DrawBlush(Renderer& r, const Mapper& m, float amount, Vec2 face) {
    if (amount < 0.02f) return;
    for (int side : {-1, 1}) {
        // Only the centre goes through the mapper, so the patches move with the face but stay
        // level when it turns.
        const Vec2 at = m(face + Vec2{side * 0.55f, -0.14f});
        const float rad = 0.15f * m.scale;
        r.FillEllipse(at, {rad, rad * 0.62f},
                      Paint::Radial(at, rad, Hex(0xFF5E8A, 0.55f * std::min(amount, 1.0f)), Hex(0xFF5E8A, 0)));
    }
}

Poly TearDrop(Vec2 c, float size) {
    Poly p;
    for (int i = 0; i <= 18; ++i) {
        const float a = (-30.0f - 300.0f * float(i) / 18.0f) * DEG2RAD;  // round bottom, open at the top
        p.push_back(c + Vec2{std::cos(a), std::sin(a)} * size);
    }
    p.push_back(c + Vec2{0, size * 2.1f});
    std::reverse(p.begin(), p.end());
    return p;
}

void DrawTears(Renderer& r, const Mapper& m, const SkeletonPose& pose, Vec2 face) {
    const float amount = std::clamp(pose[PoseChannel::Tears], 0.0f, 1.0f);
    if (amount < 0.02f) return;
    for (int side : {-1, 1}) {
        const Vec2 eye = face + Vec2{side * 0.36f, -0.04f};
        // A pool at the lower lid, and drops running down the cheek.
        Fill(r, m, Ellipse(eye + Vec2{side * 0.02f, -0.06f}, {0.13f, 0.05f}, 20), Hex(0x7FD3FF, 0.85f * amount));
        for (int k = 0; k < 2; ++k) {
            // The two drops under an eye are half a cycle apart. fmod keeps the sign of its input,
            // so a negative clock needs the step below to bring the phase back into 0..1.
            float phase = std::fmod(pose.clock * 1.4f + (side > 0 ? 0.5f : 0.0f) + 0.5f * k, 1.0f);
            if (phase < 0) phase += 1;
            const Vec2 at = eye + Vec2{side * 0.1f, -0.14f - phase * 0.5f};
            // A drop has 0.75 of its strength halfway down and none at the end, so its jump back
            // to the eye goes unseen.
            const float fade = amount * (1 - phase * phase);
            Fill(r, m, TearDrop(at, 0.05f), Hex(0x5EC0FF, fade));
            Fill(r, m, Ellipse(at + Vec2{-0.015f, 0.012f}, {0.014f, 0.014f}, 10), Color(1, 1, 1, 0.9f * fade));
        }
    }
}

void DrawSparkles(Renderer& r, const SkeletonPose& pose, const Mapper& m) {
    const float amount = std::clamp(pose[PoseChannel::Sparkle], 0.0f, 1.5f);
    if (amount < 0.02f) return;
    struct S { float angle, dist, size, speed; };
    const S spots[] = {{38, 1.45f, 1.0f, 6.0f}, {78, 1.5f, 0.7f, 7.5f}, {128, 1.42f, 0.9f, 5.2f},
                       {165, 1.5f, 0.65f, 8.0f}, {12, 1.55f, 0.6f, 6.8f}};
    int i = 0;
    for (const S& s : spots) {
        // Each spot has its own speed and a phase offset of 1.9 radians, so they do not pulse
        // together. The factor swings between 0.1 and 1, and spots that get too small are skipped
        // for that frame.
        const float twinkle = 0.55f + 0.45f * std::sin(pose.clock * s.speed + float(i++) * 1.9f);
        const float size = 0.16f * s.size * amount * twinkle;
        if (size < 0.01f) continue;
        const Vec2 at = m.center + Vec2{std::cos(s.angle * DEG2RAD), std::sin(s.angle * DEG2RAD)} * s.dist;
        r.FillPolygon(Star(at, size, size * 0.3f, 4, 90), Hex(0xFFE66B, std::min(1.0f, amount)));
        r.FillCircle(at, size * 0.28f, Color(1, 1, 1, std::min(1.0f, amount)));
    }
}

}  // namespace

// In figure units the box spans -2.1 to 2.1 across and -2.0 to 2.6 upwards, whatever the pose. An
// unsquashed body touches its top at a Bounce of 1.6.
Rect SkeletonPainter::LocalBounds() { return Rect{-2.1f, -2.0f, 4.2f, 4.6f}; }

void SkeletonPainter::Draw(Renderer& r, const SkeletonSkin& skin, const SkeletonPose& pose, const FigureFrame& frame) {
    if (!r.Draws()) return;
    const Palette pal = MakePalette(skin);

    Mapper m;
    // The clamp keeps the width factor within 0.55..1.8, so the division is always defined. Height
    // is its reciprocal, which preserves the body's area: a squash of 0.25 gives 1.25 by 0.8.
    // Their product is 1, so scale comes out at 1 and line widths hold.
    const float squash = std::clamp(pose[PoseChannel::Squash], -0.45f, 0.8f);
    m.sx = 1 + squash;
    m.sy = 1 / (1 + squash);
    m.scale = std::sqrt(m.sx * m.sy);
    // Keeps the lowest point on the ground at y = -1: with sy = 0.8 and no bounce the centre drops
    // to -0.2, and 0.8 below that is -1.
    m.center = {0, pose[PoseChannel::Bounce] + m.sy - 1};
    const float turn = frame.rotation + pose[PoseChannel::Tilt] + pose[PoseChannel::Spin];
    m.cs = std::cos(turn * DEG2RAD);
    m.sn = std::sin(turn * DEG2RAD);
    m.mirror = frame.mirrored;

    if (frame.shadow) DrawShadow(r, pose, m);
    DrawArms(r, pose, m, pal);
    DrawBody(r, skin, m, pal);
    DrawMark(r, skin, m, pal);

    const Vec2 look{std::clamp(pose[PoseChannel::LookX], -1.0f, 1.0f), std::clamp(pose[PoseChannel::LookY], -1.0f, 1.0f)};
    // The whole face slides a little with the look, on top of the pupils' own movement, which
    // makes the ball seem to turn its head.
    const Vec2 face{look.x * 0.13f, look.y * 0.08f - 0.02f};
    DrawBlush(r, m, pose[PoseChannel::Blush] + (skin.eyes == EyeStyle::Happy ? 0.45f : 0.0f), face);
    for (int side : {-1, 1}) DrawEye(r, m, pal, skin, pose, face + Vec2{side * 0.34f, 0.1f}, side, look);
    // The mouth follows only 0.8 of the face's shift, so it lags slightly behind the eyes.
    DrawMouth(r, m, pal, pose, face * 0.8f + Vec2{0, -0.33f});
    DrawTears(r, m, pose, face + Vec2{0, 0.1f});
    DrawSparkles(r, pose, m);
}

}  // namespace Engine
