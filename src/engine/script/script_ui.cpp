/*
 * Finds scene objects by name or path end and works out where a finger must land to press one.
 * Find searches the scenes themselves, while FindElements walks the shown canvases from the
 * top-most down. AimAt tries the elements found in that order and returns the first whose centre
 * is on screen and reached by the event system's raycast. Nothing is cached between calls, so each
 * one sees the objects as they are now.
 */
#include "engine/script/script_ui.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/game_object.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/script/script_line.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_tree.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace Engine::ScriptUi {

namespace {

// "WinPopup/NextButton" gives two segments, and an empty path gives one empty segment. The results
// are views into the caller's text, which has to outlive them.
std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> out;
    while (true) {
        size_t slash = path.find('/');
        out.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return out;
}

// The object itself does not count as its own ancestor, and a null object has none.
bool IsAncestorOf(const GameObject* ancestor, const GameObject* object) {
    for (const GameObject* o = object ? object->parent() : nullptr; o; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

std::string Point(Vec2 p) {
    std::string out = "(";
    out += std::to_string(int(std::lround(p.x)));
    out += ", ";
    out += std::to_string(int(std::lround(p.y)));
    out += ")";
    return out;
}

std::string Quote(std::string_view name) { return ScriptLine::QuoteName(name); }

}  // namespace

bool Matches(const GameObject& object, std::string_view nameOrPath) {
    auto segments = Segments(nameOrPath);
    const GameObject* o = &object;
    // Compares from the last segment upwards: for "WinPopup/NextButton" the object must be named
    // NextButton and its parent WinPopup. Whatever lies above the first segment is not looked at,
    // so a longer path only narrows the match.
    for (size_t i = segments.size(); i-- > 0;) {
        if (!o || o->name != segments[i]) return false;
        o = o->parent();
    }
    return true;
}

std::vector<GameObject*> Find(std::string_view nameOrPath, bool includeInactive) {
    std::vector<GameObject*> out;
    for (Scene* scene : {&SceneManager::ActiveScene(), &SceneManager::PersistentScene()}) {
        for (GameObject* root : scene->roots()) {
            root->Walk([&](GameObject& o) {
                if (o.IsDestroyed() || o.IsPendingDestroy()) return false;
                if (!includeInactive && !o.activeInHierarchy()) return false;
                if (Matches(o, nameOrPath)) out.push_back(&o);
                return true;
            });
        }
    }
    return out;
}

std::vector<RectTransform*> FindElements(std::string_view nameOrPath) {
    std::vector<RectTransform*> out;
    std::set<const GameObject*> seen;
    auto canvases = Canvas::ActiveCanvases();
    // Drawing order is bottom first; the top-most canvas is the likeliest target.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (!CanvasTree::IsShown(*canvas)) continue;
        canvas->gameObject().Walk([&](GameObject& o) {
            if (!o.activeInHierarchy() || o.IsDestroyed() || o.IsPendingDestroy()) return false;
            if (&o != &canvas->gameObject() && o.GetComponent<Canvas>()) return false;  // its own layer
            // The set keeps an object met in more than one canvas walk from being listed twice; it
            // stays at the place of the top-most canvas that reached it.
            if (Matches(o, nameOrPath) && seen.insert(&o).second) {
                if (auto* rt = o.GetComponent<RectTransform>()) out.push_back(rt);
            }
            return true;
        });
    }
    return out;
}

Vec2 ScreenToWindow(Vec2 screen) {
    // Two probe points give the offset and the pixels per window unit, which assumes a mapping
    // that only scales and shifts each axis. If (0,0) maps to (10,0) and (1,1) to (12,2), the unit
    // is 2 and screen x 110 becomes window x 50. An axis with a zero unit passes the screen value
    // through instead of dividing by zero.
    Vec2 origin = Graphics::WindowToScreen({0, 0});
    Vec2 unit = Graphics::WindowToScreen({1, 1}) - origin;
    return {unit.x != 0 ? (screen.x - origin.x) / unit.x : screen.x,
            unit.y != 0 ? (screen.y - origin.y) / unit.y : screen.y};
}

std::optional<Aim> AimAt(std::string_view nameOrPath, std::string& problem) {
    const std::string expected = "expected an active UI element " + Quote(nameOrPath);
    auto elements = FindElements(nameOrPath);
    if (elements.empty()) {
        // This wider search only chooses the wording of the failure.
        bool hidden = !Find(nameOrPath, true).empty();
        problem = expected + ", got " + (hidden ? "it hidden (or on a hidden canvas)" : "none by that name");
        return std::nullopt;
    }
    Size2i screenSize = Graphics::ScreenSize();
    std::string firstProblem;
    for (RectTransform* rt : elements) {
        rt->ApplyLayout();
        Vec2 centre = rt->ScreenCenter();
        std::string got;
        // The far edges are excluded: on a screen 1280 wide, x 1279.5 passes and 1280 does not.
        // NaN fails every ordered comparison, so it needs the explicit finite test.
        if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || centre.x < 0 || centre.y < 0 ||
            centre.x >= float(screenSize.width) || centre.y >= float(screenSize.height)) {
            got = "its centre off screen at " + Point(centre);
        } else {
            auto hits = EventSystem::RaycastAll(centre);
            GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
            GameObject* element = &rt->gameObject();
            // A hit on a child, such as a label, or on a parent counts as reaching the element. A
            // sibling or an unrelated object on top does not.
            if (top && (top == element || IsAncestorOf(element, top) || IsAncestorOf(top, element)))
                return Aim{element, centre, ScreenToWindow(centre)};
            got = top ? Quote(top->name) + " on top of it at " + Point(centre)
                      : "nothing there that takes pointers at " + Point(centre);
        }
        // Later matches may still succeed, so the loop goes on; if none does, the message
        // describes the first one tried.
        if (firstProblem.empty()) firstProblem = got;
    }
    problem = "expected " + Quote(nameOrPath) + " to take a finger at its centre, got " + firstProblem;
    return std::nullopt;
}

}  // namespace Engine::ScriptUi
