/*
 * Builds finished controls by creating small trees of elements and attaching images, shapes,
 * labels and behaviours to them. Nearly every maker follows one path: Element creates a sized
 * rectangle under the parent, graphics go on it or its children, and the behaviour is then given
 * references to the parts it drives. Sizes inside a control are fractions of its height, diameter
 * or box size, so it keeps its look at other sizes. The sprites for panels, banners and buttons
 * come from one shared Skin read at creation, so changing it leaves existing controls as they are.
 */
#include "engine/ui/default_controls.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/raw_shape.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_sprites.h"

namespace Engine::DefaultControls {

namespace {

RectTransform& Element(const std::string& name, GameObject& parent, Vec2 size) {
    RectTransform& rt = RectTransform::Create(name, &parent);
    rt.sizeDelta = size;
    return rt;
}

// Scales the colour channels and keeps alpha, so a translucent colour stays equally translucent.
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Outline and shadow grow with the font but never drop below 2: at size 60 they are 5.4 and 4.8,
// while at size 20 the computed 1.8 and 1.6 are both raised to 2.
void Outlined(Text& t, float fontSize) {
    t.outlineWidth = std::max(2.0f, fontSize * 0.09f);
    t.outlineColor = Colors::INK;
    t.shadow = true;
    t.shadowDistance = {0, -std::max(2.0f, fontSize * 0.08f)};
    t.shadowColor = Color(0, 0, 0, 0.35f);
}

// A local static is built on first use, so the skin can be set or read even while other statics
// are still being initialised.
Skin& TheSkin() {
    static Skin skin;
    return skin;
}

}  // namespace

void SetSkin(const Skin& skin) { TheSkin() = skin; }
// Returns the live skin, not a copy; a reference kept by a caller shows later SetSkin changes.
const Skin& CurrentSkin() { return TheSkin(); }

RectTransform& CreateCanvas(const std::string& name, int sortingOrder, GameObject* parent) {
    // Registration comes before anything is built, and the other makers that name engine or skin
    // sprites repeat it, so they also work under a canvas made some other way.
    UISprites::EnsureRegistered();
    GameObject* o = GameObject::Create(name, parent);
    Canvas* c = o->AddComponent<Canvas>();
    c->SetSortingOrder(sortingOrder);
    return c->rectTransform();
}

Image& Backdrop(GameObject& parent, float alpha) {
    RectTransform& rt = Element("Backdrop", parent, {0, 0});
    // The zero size passed above is only a placeholder; stretching ties the rectangle to its
    // parent's edges.
    rt.Stretch();
    Image* img = rt.gameObject().AddComponent<Image>();
    img->color = Color(0.05f, 0.06f, 0.12f, alpha);
    return *img;
}

Image& Panel(GameObject& parent, Vec2 size, Color color) {
    UISprites::EnsureRegistered();
    RectTransform& rt = Element("Panel", parent, size);
    Image* img = rt.gameObject().AddComponent<Image>(CurrentSkin().panel);
    img->type = ImageType::Sliced;
    img->pixelsPerUnitMultiplier = 1.5f;
    img->color = color;
    return *img;
}

Image& Ribbon(GameObject& parent, const std::string& title, Vec2 size, Color color) {
    UISprites::EnsureRegistered();
    RectTransform& rt = Element("Ribbon", parent, size);
    Image* img = rt.gameObject().AddComponent<Image>(CurrentSkin().banner);
    img->type = ImageType::Sliced;
    // Follows the height, so a banner 64 high gets 1 and one 128 high gets 2.
    img->pixelsPerUnitMultiplier = size.y / 64.0f;
    img->color = color;
    // The text box leaves 0.8 of the height free at each side for the tails. A 600 by 100 ribbon
    // gets a 440 by 62 box and a font of 46.
    Text& t = Label(rt.gameObject(), title, size.y * 0.46f, {size.x - size.y * 1.6f, size.y * 0.62f});
    t.rectTransform().anchoredPosition = {0, size.y * 0.07f};
    t.bestFit = true;
    return *img;
}

Text& Label(GameObject& parent, const std::string& text, float fontSize, Vec2 size, Color color, bool bold) {
    RectTransform& rt = Element("Label", parent, size);
    Text* t = rt.gameObject().AddComponent<Text>(text);
    t->fontSize = fontSize;
    t->bold = bold;
    t->color = color;
    // Runs last with the requested size; callers that want plain text switch the outline and
    // shadow off afterwards, as CheckToggle does for dark labels.
    Outlined(*t, fontSize);
    return *t;
}

Button& TextButton(GameObject& parent, const std::string& label, Color color, Vec2 size) {
    UISprites::EnsureRegistered();
    RectTransform& rt = Element("Button", parent, size);
    Image* img = rt.gameObject().AddComponent<Image>(CurrentSkin().button);
    img->type = ImageType::Sliced;
    img->pixelsPerUnitMultiplier = size.y / 64.0f;
    img->color = color;
    Button* b = rt.gameObject().AddComponent<Button>();
    b->colors.pressedColor = Color(0.82f, 0.82f, 0.82f, 1);
    // The face sits above the sprite's lip; keep the label on the face.
    Text& t = Label(rt.gameObject(), label, size.y * 0.42f, {size.x - size.y * 0.5f, size.y * 0.7f});
    // At the default 360 by 130 the label box is 295 by 91, raised by 7.8.
    t.rectTransform().anchoredPosition = {0, size.y * 0.06f};
    t.bestFit = true;
    // Lower limit for best fit: at height 130 a long label may shrink from 54.6 to 28.6 but no
    // further.
    t.minFontSize = size.y * 0.22f;
    return *b;
}

Button& IconButton(GameObject& parent, const std::string& icon, Color color, float diameter, float iconRotation) {
    UISprites::EnsureRegistered();
    RectTransform& rt = Element("IconButton", parent, {diameter, diameter});
    Image* img = rt.gameObject().AddComponent<Image>(CurrentSkin().roundButton);
    img->color = color;
    Button* b = rt.gameObject().AddComponent<Button>();
    b->colors.pressedColor = Color(0.82f, 0.82f, 0.82f, 1);
    RectTransform& ic = Element("Icon", rt.gameObject(), {diameter * 0.56f, diameter * 0.56f});
    ic.anchoredPosition = {0, diameter * 0.03f};
    // Turns only the icon child, so one arrow sprite can serve several directions while the button
    // face stays upright.
    ic.transform().SetLocalRotation(iconRotation);
    Image* glyph = ic.gameObject().AddComponent<Image>(icon);
    // The round face beneath stays the pointer target, so the icon's shape has no effect on where
    // a press lands.
    glyph->raycastTarget = false;
    return *b;
}

Toggle& CheckToggle(GameObject& parent, const std::string& label, bool isOn, float boxSize, Color labelColor) {
    UISprites::EnsureRegistered();
    // The row is five boxes wide: with a box of 80 it spans 400, the box takes the first 80 and
    // the label starts at 100.
    RectTransform& rt = Element("Toggle", parent, {boxSize * 5, boxSize});
    Toggle* toggle = rt.gameObject().AddComponent<Toggle>();
    RectTransform& box = Element("Box", rt.gameObject(), {boxSize, boxSize});
    // Anchor and pivot both sit at the middle of the left edge, so the box hugs the left end of
    // the row whatever the row's width.
    box.SetAnchors({0, 0.5f}, {0, 0.5f});
    box.pivot = {0, 0.5f};
    Image* boxImg = box.gameObject().AddComponent<Image>("ui_checkbox");
    boxImg->type = ImageType::Sliced;
    boxImg->pixelsPerUnitMultiplier = boxSize / 64.0f;
    RectTransform& check = Element("Checkmark", box.gameObject(), {boxSize * 1.05f, boxSize * 1.05f});
    check.anchoredPosition = {boxSize * 0.04f, boxSize * 0.08f};
    Image* checkImg = check.gameObject().AddComponent<Image>("ui_check");
    checkImg->color = Colors::GREEN;
    checkImg->raycastTarget = false;
    Text& t = Label(rt.gameObject(), label, boxSize * 0.55f, {boxSize * 3.8f, boxSize}, labelColor);
    // Weighted brightness of the label colour, split at 0.5. The default INK comes to about 0.18
    // and loses its outline; white comes to 1 and keeps it.
    if (0.299f * labelColor.r + 0.587f * labelColor.g + 0.114f * labelColor.b < 0.5f) {
        t.outlineWidth = 0;  // dark text on a pale panel needs no outline
        t.shadow = false;
    }
    t.alignment = TextAlignment::MiddleLeft;
    t.rectTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
    t.rectTransform().pivot = {0, 0.5f};
    t.rectTransform().anchoredPosition = {boxSize * 1.25f, 0};
    t.raycastTarget = true;  // the whole row is tappable, not just the box
    // Both references are set before the state, so the toggle already knows its checkmark when
    // isOn is applied.
    toggle->targetGraphic = boxImg->SelfRef<Graphic>();
    toggle->graphic = checkImg->SelfRef<Graphic>();
    // Sets the starting state without telling listeners; the zero-length fade below then makes the
    // checkmark match it at once.
    toggle->SetIsOnWithoutNotify(isOn);
    checkImg->CrossFadeAlpha(isOn ? 1 : 0, 0);
    return *toggle;
}

Toggle& Tab(GameObject& parent, const std::string& label, ToggleGroup& group, Color color, Vec2 size) {
    RectTransform& rt = Element("Tab", parent, size);
    Toggle* toggle = rt.gameObject().AddComponent<Toggle>();
    // The pale shape sits on the tab's own object and the coloured one on a child stretched over
    // it, so showing or hiding the child switches the look.
    RawShape* off = rt.gameObject().AddComponent<RawShape>(RawShapeType::RoundedRectangle);
    off->cornerRadius = size.y * 0.3f;
    off->color = Color(0.86f, 0.89f, 0.95f, 1);
    off->outlineWidth = 4;
    off->outlineColor = Colors::INK;
    RectTransform& on = Element("On", rt.gameObject(), {0, 0});
    on.Stretch();
    RawShape* onShape = on.gameObject().AddComponent<RawShape>(RawShapeType::RoundedRectangle);
    onShape->cornerRadius = size.y * 0.3f;
    onShape->color = color;
    onShape->gradient = true;
    onShape->gradientColor = Darker(color, 0.82f);
    onShape->outlineWidth = 4;
    onShape->outlineColor = Colors::INK;
    onShape->raycastTarget = false;
    // Created after the On element, because siblings draw in order and the label has to lie above
    // the coloured shape.
    Label(rt.gameObject(), label, size.y * 0.4f, {size.x - 24, size.y * 0.8f});
    toggle->targetGraphic = off->SelfRef<Graphic>();
    toggle->graphic = onShape->SelfRef<Graphic>();
    // The tab starts with its coloured shape invisible, and joins the group only once both
    // graphics are assigned.
    onShape->CrossFadeAlpha(0, 0);
    toggle->SetGroup(&group);
    return *toggle;
}

Slider& HorizontalSlider(GameObject& parent, Vec2 size, float value, Color fill) {
    UISprites::EnsureRegistered();
    RectTransform& rt = Element("Slider", parent, size);
    Slider* slider = rt.gameObject().AddComponent<Slider>();
    float k = size.y / 40.0f;  // the groove sprite is 40 layout units high
    Image* track = rt.gameObject().AddComponent<Image>("ui_track");
    track->type = ImageType::Sliced;
    track->pixelsPerUnitMultiplier = k;
    track->color = Colors::TRACK;

    RectTransform& fillArea = Element("Fill Area", rt.gameObject(), {0, 0});
    // Insets the area by half the height at each end. A 560 by 56 slider leaves 504 of travel, so
    // the handle's centre stays 28 away from either end.
    fillArea.Stretch(size.y * 0.5f, 0, size.y * 0.5f, 0);
    RectTransform& fillRect = Element("Fill", fillArea.gameObject(), {0, 0});
    fillRect.SetAnchors({0, 0}, {value, 1});
    // Widens the fill by the same half height on both sides, undoing the inset. At value 0.5 it is
    // 252 + 56 = 308 wide; at 0 it is still 56 wide, enough for its rounded ends, and at 1 it
    // covers the whole 560. The offsets are measured from the anchors, so the anchors are set
    // first.
    fillRect.SetOffsetMin({-size.y * 0.5f, 0});
    fillRect.SetOffsetMax({size.y * 0.5f, 0});
    Image* fillImg = fillRect.gameObject().AddComponent<Image>("ui_bar");
    fillImg->type = ImageType::Sliced;
    fillImg->pixelsPerUnitMultiplier = k;
    fillImg->color = fill;
    fillImg->raycastTarget = false;

    RectTransform& handleArea = Element("Handle Slide Area", rt.gameObject(), {0, 0});
    handleArea.Stretch(size.y * 0.5f, 0, size.y * 0.5f, 0);
    // Larger than the groove, 95.2 against 56 at the default size, and still a pointer target, so
    // it can be grabbed where it sticks out.
    RectTransform& handle = Element("Handle", handleArea.gameObject(), {size.y * 1.7f, size.y * 1.7f});
    handle.SetAnchors({value, 0.5f}, {value, 0.5f});
    Image* knob = handle.gameObject().AddComponent<Image>("ui_knob");
    (void)knob;

    slider->fillRect = fillRect.SelfRef<RectTransform>();
    slider->handleRect = handle.SelfRef<RectTransform>();
    slider->targetGraphic = knob->SelfRef<Graphic>();
    // Comes after the rectangles are assigned, so the slider has its parts when it takes the
    // value, and listeners are not called for the initial one.
    slider->SetValueWithoutNotify(value);
    return *slider;
}

// Stacks disc, radial fill, face and label. The face covers the middle of the fill and leaves a
// ring: at diameter 200 the fill is 168 wide and the face 120, so the ring is 24 thick. The fill
// image is returned so that the caller can change fillAmount as time runs; the label has to be
// updated separately.
Image& RadialTimer(GameObject& parent, float diameter, float amount, const std::string& label, Color color) {
    RectTransform& rt = Element("Timer", parent, {diameter, diameter});
    RawShape* disc = rt.gameObject().AddComponent<RawShape>(RawShapeType::Ellipse);
    disc->color = Color(0.20f, 0.22f, 0.33f, 1);
    disc->outlineWidth = diameter * 0.05f;
    disc->outlineColor = Colors::INK;
    disc->shadow = true;
    disc->shadowOffset = {0, -diameter * 0.04f};
    disc->shadowBlur = diameter * 0.08f;
    RectTransform& fillRt = Element("Fill", rt.gameObject(), {diameter * 0.84f, diameter * 0.84f});
    Image* fillImg = fillRt.gameObject().AddComponent<Image>("circle");
    fillImg->type = ImageType::Filled;
    fillImg->fillMethod = FillMethod::Radial360;
    fillImg->fillOrigin = Image::RADIAL_ORIGIN_TOP;
    fillImg->fillClockwise = true;
    fillImg->fillAmount = amount;
    fillImg->color = color;
    fillImg->raycastTarget = false;
    RectTransform& hole = Element("Face", rt.gameObject(), {diameter * 0.6f, diameter * 0.6f});
    RawShape* face = hole.gameObject().AddComponent<RawShape>(RawShapeType::Ellipse);
    face->color = Color(0.26f, 0.28f, 0.42f, 1);
    face->outlineWidth = diameter * 0.03f;
    face->outlineColor = Colors::INK;
    face->raycastTarget = false;
    Label(rt.gameObject(), label, diameter * 0.3f, {diameter * 0.6f, diameter * 0.5f});
    return *fillImg;
}

Image& FilledBar(GameObject& parent, Vec2 size, float amount, Color color) {
    UISprites::EnsureRegistered();
    RectTransform& rt = Element("Bar", parent, size);
    Image* track = rt.gameObject().AddComponent<Image>("ui_track");
    track->type = ImageType::Sliced;
    track->pixelsPerUnitMultiplier = size.y / 40.0f;
    track->color = Colors::TRACK;
    RectTransform& fillRt = Element("Fill", rt.gameObject(), {0, 0});
    // A margin of 0.12 of the height on all four sides leaves a fill 0.76 of the height, hence the
    // factor below: a bar 50 high has margins of 6 and a fill 38 high.
    fillRt.Stretch(size.y * 0.12f, size.y * 0.12f, size.y * 0.12f, size.y * 0.12f);
    Image* fill = fillRt.gameObject().AddComponent<Image>("ui_bar");
    fill->type = ImageType::Filled;
    fill->pixelsPerUnitMultiplier = size.y * 0.76f / 40.0f;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = amount;
    fill->color = color;
    fill->raycastTarget = false;
    // Returns the fill, not the bar's root; to place the bar, go through the fill's parent.
    return *fill;
}

OnScreenStick& Stick(GameObject& parent, float diameter) {
    UISprites::EnsureRegistered();
    RectTransform& rt = Element("Stick", parent, {diameter, diameter});
    rt.gameObject().AddComponent<Image>("ui_stick_base");
    RectTransform& knob = Element("Knob", rt.gameObject(), {diameter * 0.42f, diameter * 0.42f});
    Image* k = knob.gameObject().AddComponent<Image>("ui_knob");
    // Presses go to the base, which shares its object with the stick behaviour, even when they
    // land on the knob.
    k->raycastTarget = false;
    OnScreenStick* stick = rt.gameObject().AddComponent<OnScreenStick>();
    // Scales with the base: at diameter 260 the range is 93.6 and the knob is 109.2 wide.
    stick->movementRange = diameter * 0.36f;
    stick->handle = knob.SelfRef<RectTransform>();
    return *stick;
}

}  // namespace Engine::DefaultControls
