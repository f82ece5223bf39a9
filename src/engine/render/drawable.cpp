/*
 * Keeps a registry of all live drawables and produces the order in which they are drawn. The
 * constructor registers an object and gives it the next serial number; the destructor takes it out
 * again. CollectSorted filters the registry and sorts what is left, using a layer index that each
 * drawable caches.
 */
#include "engine/render/drawable.h"

#include <algorithm>

#include "engine/core/registration_list.h"
#include "engine/render/sorting_layers.h"

namespace Engine {

namespace {
struct Registry {
    RegistrationList<Drawable> all;
    uint64_t nextSerial = 1;
};
Registry& R() {
    static Registry r;
    return r;
}
}  // namespace

Drawable::Drawable() : _serial(R().nextSerial++) { R().all.Add(this); }

Drawable::~Drawable() { R().all.Remove(this); }

bool Drawable::WorldBounds(Rect&) const { return false; }

// The name lookup is repeated only when this drawable's layer name or the version of the layer
// table has changed.
int Drawable::sortingLayerIndex() const {
    if (_layerVersion != SortingLayers::version() || _layerName != sortingLayerName) {
        _layerIndex = SortingLayers::IndexOf(sortingLayerName);
        _layerName = sortingLayerName;
        _layerVersion = SortingLayers::version();
    }
    return _layerIndex;
}

std::vector<Drawable*> Drawable::CollectSorted() {
    std::vector<Drawable*> out;
    out.reserve(R().all.size());
    for (Drawable* d : R().all)
        if (d->isActiveAndEnabled()) out.push_back(d);
    // Keys are gathered once so that comparisons need no layer lookups. Serials are unique, so no
    // two keys tie and drawables on the same layer and order keep their relative place from frame
    // to frame.
    struct Key {
        int layer, order;
        uint64_t serial;
        Drawable* d;
    };
    std::vector<Key> keys;
    keys.reserve(out.size());
    for (Drawable* d : out) keys.push_back({d->sortingLayerIndex(), d->sortingOrder, d->_serial, d});
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.serial < b.serial;
    });
    for (size_t i = 0; i < keys.size(); ++i) out[i] = keys[i].d;
    return out;
}

size_t Drawable::LiveCount() { return R().all.size(); }

Rect Drawable::BoundsOf(const Affine2D& m, Rect l) {
    Vec2 c[4] = {m.Apply({l.x, l.y}), m.Apply({l.x + l.width, l.y}), m.Apply({l.x + l.width, l.y + l.height}),
                 m.Apply({l.x, l.y + l.height})};
    return Rect::Enclosing({c[0], c[1], c[2], c[3]});
}

}  // namespace Engine
