/*
 * Fills a scene with render components at fixed positions and draws a HUD over it by direct
 * renderer calls. Build creates objects through Make, which Sprite, Tiled and Ball also use, and
 * then registers DrawHud with Graphics as an overlay. Stacking in the scene is set by each
 * renderer's sorting layer and order, while the HUD stacks in the order of its draw calls. The
 * only state kept between calls is hudId, which ties Build, HudOverlay and RemoveHud together. The
 * overlay is not tied to the scene, so it stays registered until RemoveHud is called.
 */
#include "render_demo.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/renderer.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/scene.h"

namespace Engine::RenderDemo {

namespace {

// Zero means that no overlay is registered, and Build tests for that before adding one.
int hudId = 0;

// Takes 0xRRGGBB and shifts it up a byte to make room for an opaque alpha, so 0x2B2D42 becomes
// 0x2B2D42FF. The alpha is then replaced by a, a fraction from 0 to 1.
Color H(uint32_t rgb, float a = 1) {
    Color c = Color::FromRGBA((rgb << 8) | 0xFF);
    c.a = a;
    return c;
}

// The position is local: relative to the parent when there is one, otherwise to the scene. With a
// parent, the scene argument is not used.
GameObject* Make(Scene& scene, const std::string& name, Vec2 at, GameObject* parent = nullptr) {
    GameObject* o = parent ? GameObject::Create(name, parent) : GameObject::CreateIn(scene, name);
    o->transform().SetLocalPosition({at, 0});
    return o;
}

// The sprite's name also becomes the object's name. The renderer is returned so that callers can
// go on to set its colour, draw mode or size.
SpriteRenderer* Sprite(Scene& scene, const std::string& sprite, Vec2 at, float scale = 1,
                       const std::string& layer = "Default", int order = 0) {
    GameObject* o = Make(scene, sprite, at);
    o->transform().SetLocalScale({scale, scale, 1});
    auto* s = o->AddComponent<SpriteRenderer>(sprite);
    s->sortingLayerName = layer;
    s->sortingOrder = order;
    return s;
}

// The scale stays 1 so that size alone sets the extent and the tiles repeat without being
// stretched.
SpriteRenderer* Tiled(Scene& scene, const std::string& sprite, Vec2 center, Vec2 size, int order) {
    auto* s = Sprite(scene, sprite, center, 1, "Default", order);
    s->drawMode = SpriteDrawMode::Tiled;
    s->size = size;
    return s;
}

// The mark and eyes are children of the ball, so they move and turn with it. Orders 20, 21 and 22
// keep body, mark and eyes stacked, and anything meant to pass behind a ball needs an order below
// 20. The name doubles as the tag.
void Ball(Scene& scene, const std::string& name, Vec2 at, Color light, Color dark, bool star) {
    GameObject* ball = Make(scene, name, at);
    ball->tag = name;
    auto* body = ball->AddComponent<ShapeRenderer>();
    body->shape = ShapeType::Circle;
    body->size = {0.8f, 0.8f};
    body->gradient = ShapeGradient::Radial;
    body->color = light;
    body->gradientColor = dark;
    body->outlineWidth = 0.05f;
    body->outlineColor = H(0x2B2D42);
    body->shadow = true;
    body->sortingOrder = 20;
    // The mark that tells the balls apart without colour: a star on red, a ring on blue.
    GameObject* mark = Make(scene, "Mark", {0.17f, -0.14f}, ball);
    auto* m = mark->AddComponent<ShapeRenderer>();
    m->sortingOrder = 21;
    if (star) {
        m->shape = ShapeType::Polygon;
        // Ten corners 36 degrees apart, starting straight up, alternate between the outer and
        // inner radius to give five points. Corner 0 is at 90 degrees, (0, 0.13); corner 1 is at
        // 126 degrees, about (-0.032, 0.045).
        for (int i = 0; i < 10; ++i) {
            float r = i % 2 == 0 ? 0.13f : 0.055f, a = (90 + 36.0f * i) * DEG2RAD;
            m->points.push_back({std::cos(a) * r, std::sin(a) * r});
        }
        m->color = H(0xFFFFFF, 0.9f);
    } else {
        m->shape = ShapeType::Circle;
        m->size = {0.22f, 0.22f};
        // Without a fill only the outline is drawn, so the ball's gradient shows through the ring.
        m->fill = false;
        m->outlineWidth = 0.05f;
        m->outlineColor = H(0xFFFFFF, 0.9f);
    }
    GameObject* eyes = Make(scene, "Eyes", {-0.04f, 0.1f}, ball);
    eyes->transform().SetLocalScale({0.55f, 0.55f, 1});
    auto* e = eyes->AddComponent<SpriteRenderer>("eyes");
    e->sortingOrder = 22;
}

void DrawHud(Renderer& r) {
    Size2i size = r.OutputSize();
    // At 1920x1080 k is 1.5 and w is 1280; at 1024x768 k is about 1.07 and w is 960. The height is
    // thus 720 units at each output size and only the width varies, which is why items on the
    // right are placed from w.
    float k = size.height / 720.0f;  // laid out for 720 lines, scaled to the output
    float w = size.width / k;
    // Coordinates from here to PopTransform are in layout units, not output pixels.
    r.PushTransform(Affine2D{k, 0, 0, k, 0, 0});
    TextStyle label;
    label.size = 30;
    label.bold = true;
    label.outline = 3;
    label.outlineColor = H(0x2B2D42);
    label.anchor = TextAnchor::Middle;
    label.shadowOffset = {0, 3};

    // Coins.
    r.FillShadowRect({22, 24, 170, 52}, 26, 10, H(0x000000, 0.25f));
    // Drawn after its shadow, which sits 2 right and 4 down, so that only the shadow's edge shows.
    // The radius of 26 is half the height, which makes the ends round.
    r.FillRoundedRect({20, 20, 170, 52}, 26, H(0x2B2D42, 0.55f));
    r.StrokeRoundedRect({20, 20, 170, 52}, 26, 2.5f, H(0xFFFFFF, 0.35f));
    // A missing sprite is skipped and the rest of the HUD is still drawn. The 64-unit icon is
    // taller than the 52-unit panel, so it sticks out by 6 above and below.
    if (const auto* coin = Sprites::Get("coin")) r.DrawTexture(coin->texture(), {14, 14, 64, 64});
    r.DrawText("1,250", {90, 47}, label);
    // Lives.
    for (int i = 0; i < 3; ++i) {
        if (const auto* heart = Sprites::Get("heart")) {
            TextureDrawOptions o;
            Texture t = heart->texture();
            if (i == 2) {  // a lost life: greyed out
                // The grey texture replaces only the local t; the sprite itself is not assigned
                // to.
                t = t.Desaturated();
                o.color = H(0xFFFFFF, 0.7f);
            }
            r.DrawTexture(t, {210.0f + i * 52, 22, 50, 50}, o);
        }
    }
    // Level title.
    TextStyle title = label;
    // The title starts as a copy of label, so the bold face, outline and shadow set above carry
    // over. A change to label changes the title too.
    title.size = 36;
    title.align = TextAlign::Center;
    r.DrawText("Level 12", {w * 0.5f, 48}, title);
    // Pause.
    if (const auto* b = Sprites::Get("button_round")) {
        TextureDrawOptions o;
        o.color = H(0xFFC93C);
        r.DrawTexture(b->texture(), {w - 92, 14, 72, 72}, o);
        // The two bars run from w - 66 to w - 46, which centres them on the button's middle at w -
        // 56.
        r.FillRoundedRect({w - 66, 36, 8, 26}, 3, H(0x2B2D42));
        r.FillRoundedRect({w - 54, 36, 8, 26}, 3, H(0x2B2D42));
    }
    // On-screen controls: move left and right, switch ball, jump.
    auto button = [&](Vec2 c, float radius, Color tint) {
        if (const auto* b = Sprites::Get("button_round")) {
            TextureDrawOptions o;
            o.color = tint;
            // Callers pass a centre and a radius, and this turns them into the corner and size
            // that DrawTexture takes. The symbols are drawn by the callers afterwards so that they
            // lie on top.
            r.DrawTexture(b->texture(), {c.x - radius, c.y - radius, radius * 2, radius * 2}, o);
        }
    };
    // The shared centre line of the buttons, 92 units above the bottom edge; y grows downwards
    // here.
    float by = 720 - 92;
    button({96, by}, 58, H(0xFFFFFF, 0.88f));
    r.FillPolygon({{80, by}, {108, by - 20}, {108, by + 20}}, H(0x2B2D42));
    button({236, by}, 58, H(0xFFFFFF, 0.88f));
    r.FillPolygon({{252, by}, {224, by - 20}, {224, by + 20}}, H(0x2B2D42));
    button({w - 240, by + 10}, 48, H(0x9B7BFF, 0.95f));
    // The two arcs of the switch symbol cover 140 degrees each, 200 to 340 and 20 to 160. That
    // leaves gaps of 40 degrees at the left and right, where the arrowheads go.
    r.StrokeArc({w - 240, by + 6}, 18, 200, 340, 6, H(0xFFFFFF), LineCap::Round);
    r.FillPolygon({{w - 221, by - 6}, {w - 213, by + 8}, {w - 229, by + 9}}, H(0xFFFFFF));
    r.StrokeArc({w - 240, by + 6}, 18, 20, 160, 6, H(0xFFFFFF), LineCap::Round);
    r.FillPolygon({{w - 259, by + 18}, {w - 267, by + 4}, {w - 251, by + 3}}, H(0xFFFFFF));
    button({w - 100, by}, 62, H(0x5BD46B, 0.95f));
    r.FillPolygon({{w - 100, by - 22}, {w - 76, by + 10}, {w - 124, by + 10}}, H(0xFFFFFF));
    // Balances the push at the top, so the HUD's scale does not leak into later drawing.
    r.PopTransform();
}

}  // namespace

// Adds to whatever the scene already holds and clears nothing: a second call duplicates the
// objects but not the HUD.
void Build(Scene& scene, const Options& options) {
    GameObject* camObj = GameObject::CreateIn(scene, "Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = H(0x7FD0F5);

    // Sky and scenery.
    GameObject* sky = Make(scene, "Sky", {0, 0.5f});
    auto* skyShape = sky->AddComponent<ShapeRenderer>();
    skyShape->shape = ShapeType::Box;
    // Centred at y 0.5, this covers x from -20 to 20 and y from -5.5 to 6.5, so the camera's
    // background colour shows only outside it.
    skyShape->size = {40, 12};
    skyShape->gradient = ShapeGradient::Vertical;
    skyShape->color = H(0x52BDEB);
    skyShape->gradientColor = H(0xD8F4FF);
    skyShape->sortingLayerName = "Background";
    skyShape->sortingOrder = -100;
    GameObject* sun = Make(scene, "Sun", {-5.7f, 3.1f});
    auto* glow = sun->AddComponent<ShapeRenderer>();
    glow->size = {2.6f, 2.6f};
    glow->gradient = ShapeGradient::Radial;
    glow->gradientCenter = {0, 0};
    glow->color = H(0xFFF3B0, 0.55f);
    // The same colour as the centre but with zero alpha, so the glow fades out without a change of
    // hue or a hard rim.
    glow->gradientColor = H(0xFFF3B0, 0);
    glow->sortingLayerName = "Background";
    // One below the sun's disc, which is on the same object and must cover the middle of the glow.
    glow->sortingOrder = -91;
    auto* sunShape = sun->AddComponent<ShapeRenderer>();
    sunShape->size = {1.3f, 1.3f};
    sunShape->gradient = ShapeGradient::Radial;
    sunShape->gradientCenter = {0, 0};
    sunShape->color = H(0xFFF6C2);
    sunShape->gradientColor = H(0xFFD54A);
    sunShape->sortingLayerName = "Background";
    sunShape->sortingOrder = -90;
    Sprite(scene, "hill", {-5.5f, -3.4f}, 1.6f, "Background", -60)->color = H(0xBFEAA8);
    Sprite(scene, "hill", {3.0f, -3.4f}, 1.9f, "Background", -61)->color = H(0xA9E090);
    Sprite(scene, "hill", {8.5f, -3.4f}, 1.3f, "Background", -59)->color = H(0xC7F0B2);
    Sprite(scene, "cloud", {-3.2f, 3.7f}, 1.1f, "Background", -50);
    Sprite(scene, "cloud", {3.8f, 4.2f}, 0.8f, "Background", -50);
    Sprite(scene, "cloud", {7.2f, 3.0f}, 0.65f, "Background", -50)->color = H(0xFFFFFF, 0.9f);
    Sprite(scene, "bush", {-8.6f, -3.0f}, 1.0f, "Default", 2);
    Sprite(scene, "bush", {0.55f, -3.0f}, 0.8f, "Default", 2);

    // Ground in two banks with a pool between.
    Tiled(scene, "grass_tile", {-4.5f, -3.5f}, {12, 1}, 5);
    // The earth begins at y -4, where the grass row ends. The left bank spans x from -10.5 to 1.5
    // and the right one from 4.5 to 10.5, leaving a gap 3 wide for the pool. Moving one bank means
    // resizing the pool's floor and water as well.
    Tiled(scene, "ground_tile", {-4.5f, -4.75f}, {12, 1.5f}, 5);
    Tiled(scene, "grass_tile", {7.5f, -3.5f}, {6, 1}, 5);
    Tiled(scene, "ground_tile", {7.5f, -4.75f}, {6, 1.5f}, 5);
    Tiled(scene, "ground_tile", {3.0f, -5.2f}, {3, 0.8f}, 3)->color = H(0x9C8B7A);
    // The Foreground layer sets the water apart from the Default layer that holds the pool floor
    // and the banks.
    auto* pool = Sprite(scene, "water", {3.0f, -4.3f}, 1, "Foreground", 0);
    pool->drawMode = SpriteDrawMode::Sliced;
    pool->size = {3, 2.0f};

    // Hazards.
    GameObject* spikes = Make(scene, "Spikes", {-1.5f, -3.0f});
    auto* spikeRow = spikes->AddComponent<SpriteRenderer>("spike");
    spikeRow->drawMode = SpriteDrawMode::Tiled;
    spikeRow->size = {2, 1};
    spikeRow->sortingOrder = 6;
    // The object stays at the origin, so the line's points can be written in scene coordinates.
    // The ropes and the laser do the same.
    GameObject* track = Make(scene, "SawTrack", {});
    auto* trackLine = track->AddComponent<LineRenderer>();
    trackLine->points = {{-3.6f, 1.6f}, {-0.4f, 1.6f}};
    trackLine->width = 0.1f;
    trackLine->SetColor(H(0x2B2D42, 0.55f));
    trackLine->sortingOrder = 1;
    auto* saw = Sprite(scene, "saw", {-1.4f, 1.6f}, 1.3f, "Default", 8);
    saw->transform().SetLocalRotation(17);
    GameObject* sparks = Make(scene, "SawSparks", {-1.4f, 1.0f});
    auto* sparkFx = sparks->AddComponent<ParticleEmitter>();
    sparkFx->ApplyPreset("sparks");
    // Set after ApplyPreset, so that these values and not the preset's are the ones left in place.
    // The fixed seed is there to make runs repeatable.
    sparkFx->loop = true;
    sparkFx->duration = 0.25f;
    sparkFx->burstCount = 6;
    sparkFx->seed = 7;
    sparkFx->sortingLayerName = "FX";

    // Platform, balls, pickups.
    auto* plat = Sprite(scene, "platform", {-5.6f, -0.7f}, 1, "Default", 10);
    plat->drawMode = SpriteDrawMode::Sliced;
    plat->size = {3, 0.5f};
    // The ball's radius is 0.4, so its lowest point is y -0.45, exactly the top of the platform
    // (-0.7 plus half of 0.5). The blue ball rests on the grass at -3.0 by the same sum.
    Ball(scene, "Red", {-5.9f, -0.05f}, H(0xFF7A7A), H(0xC8232C), true);
    Ball(scene, "Blue", {-3.6f, -2.6f}, H(0x7CC8FF), H(0x1F5FD1), false);
    GameObject* dust = Make(scene, "Dust", {-3.6f, -2.95f});
    auto* dustFx = dust->AddComponent<ParticleEmitter>();
    dustFx->ApplyPreset("dust");
    dustFx->seed = 3;
    dustFx->sortingOrder = 19;
    Sprite(scene, "key", {-4.6f, 0.35f}, 0.8f, "Default", 12)->color = H(0xFF6B6B);
    Sprite(scene, "key", {0.2f, -1.3f}, 0.8f, "Default", 12)->color = H(0x5AA9FF);
    // Five coins in an arch over the pool: t runs from 0 to 1 in quarters, x from 1.9 to 4.1, and
    // the sine lifts the middle coin to y -0.5 while both ends stay at -1.4.
    for (int i = 0; i < 5; ++i) {
        float t = float(i) / 4.0f;
        Sprite(scene, "coin", {1.9f + t * 2.2f, -1.4f + std::sin(t * PI) * 0.9f}, 0.55f, "Default", 12);
    }
    Sprite(scene, "heart", {-7.6f, 2.4f}, 0.7f, "Default", 12);
    Sprite(scene, "magnet", {-3.4f, 3.0f}, 0.7f, "Default", 12);
    Sprite(scene, "checkpoint_flag", {-7.2f, -3.0f}, 1, "Default", 9);
    Sprite(scene, "portal", {-7.9f, 0.6f}, 0.9f, "Default", 7);
    Sprite(scene, "box_wood", {5.25f, -2.6f}, 0.8f, "Default", 11);
    Sprite(scene, "gate", {6.55f, -3.0f}, 1, "Default", 8)->color = H(0xFF8F8F);
    Sprite(scene, "gate", {8.1f, -3.0f}, 1, "Default", 8)->color = H(0x8FC4FF);

    // A sign on ropes, a laser.
    GameObject* sign = Make(scene, "Sign", {1.2f, 3.1f});
    auto* board = sign->AddComponent<SpriteRenderer>("platform");
    board->drawMode = SpriteDrawMode::Sliced;
    board->size = {2.6f, 0.8f};
    board->sortingOrder = 4;
    // The ropes hang one unit either side of the sign's centre at 1.2. They end at y 3.4, just
    // inside the board whose top is 3.5, and order 3 hides those ends behind it.
    for (float x : {0.2f, 2.2f}) {
        GameObject* ropeObj = Make(scene, "Rope", {});
        auto* rope = ropeObj->AddComponent<LineRenderer>();
        rope->points = {{x, 5.3f}, {x, 3.4f}};
        rope->width = 0.12f;
        rope->texture = "rope";
        rope->textureLength = 0.5f;
        rope->sortingOrder = 3;
    }
    GameObject* text = Make(scene, "SignText", {1.2f, 3.1f});
    auto* label = text->AddComponent<TextRenderer>("ROLL ON!");
    label->fontSize = 0.42f;
    label->color = H(0xFFFFFF);
    label->outlineWidth = 0.06f;
    label->outlineColor = H(0x7A4A12);
    label->sortingOrder = 5;
    GameObject* plus = Make(scene, "PlusOne", {4.35f, -0.35f});
    auto* plusText = plus->AddComponent<TextRenderer>("+1");
    plusText->fontSize = 0.4f;
    plusText->color = H(0xFFE066);
    plusText->sortingLayerName = "FX";

    GameObject* turret = Make(scene, "LaserGun", {8.55f, 1.6f});
    auto* gun = turret->AddComponent<ShapeRenderer>();
    gun->shape = ShapeType::RoundedBox;
    gun->size = {0.7f, 0.55f};
    gun->cornerRadius = 0.12f;
    gun->gradient = ShapeGradient::Vertical;
    gun->color = H(0xB8C0CF);
    gun->gradientColor = H(0x6E7789);
    gun->outlineWidth = 0.05f;
    gun->outlineColor = H(0x2B2D42);
    gun->shadow = true;
    gun->sortingOrder = 9;
    GameObject* beam = Make(scene, "Laser", {});
    auto* laser = beam->AddComponent<LineRenderer>();
    // Starts at x 8.2, the gun's left edge (8.55 minus half of 0.7), so the two must be moved
    // together. Its lower sorting order keeps the beam's end behind the gun.
    laser->points = {{8.2f, 1.6f}, {4.4f, 1.6f}};
    laser->width = 0.16f;
    laser->texture = "laser";
    laser->textureLength = 0.8f;
    laser->scrollSpeed = 2;
    laser->SetColor(H(0xFF4D4D));
    laser->glowWidth = 0.45f;
    laser->glowColor = H(0xFF4D4D, 0.5f);
    laser->sortingOrder = 8;

    GameObject* party = Make(scene, "Fireworks", {6.9f, 2.2f});
    auto* fireworks = party->AddComponent<ParticleEmitter>();
    fireworks->ApplyPreset("fireworks");
    fireworks->burstRadius = 1.2f;
    fireworks->seed = 11;
    fireworks->sortingLayerName = "FX";

    // Benchmark filler: a deterministic scatter over the view.
    const char* filler[] = {"coin", "star_gold", "bush", "sparkle", "heart", "box_wood"};
    for (int i = 0; i < options.extraSprites; ++i) {
        // The fractional parts of the multiples spread the points without a random generator, so
        // each run gets the same layout. For i = 1 they are about 0.618 and 0.755, which lands at
        // roughly (2.0, 2.4). A larger count only adds points and leaves the earlier ones in
        // place.
        float fx = std::fmod(float(i) * 0.6180339f, 1.0f), fy = std::fmod(float(i) * 0.7548777f, 1.0f);
        // The index is also the sorting order, which fixes how overlapping filler stacks. As 6 is
        // a multiple of 3, each kind of sprite keeps one size: coins are 0.35, for instance.
        auto* s = Sprite(scene, filler[i % 6], {-8.5f + fx * 17.0f, -2.5f + fy * 6.5f}, 0.35f + 0.1f * float(i % 3),
                         "Foreground", i);
        s->color = H(0xFFFFFF, 0.9f);
    }

    // An overlay that is already registered is kept, and passing hud = false does not remove it.
    if (options.hud && !hudId) hudId = Graphics::AddOverlay(0, DrawHud);
}

int HudOverlay() { return hudId; }

// Does nothing more when no HUD is registered. Clearing the id is what lets a later Build add the
// overlay again.
void RemoveHud() {
    if (hudId) Graphics::RemoveOverlay(hudId);
    hudId = 0;
}

}  // namespace Engine::RenderDemo
