#pragma once
// LevelOverlay: what the level's own controls need to know of the screens laid over the level. The level's
// popup layer registers the query while it lives, so level_play asks without including anything of ui.
#include <functional>

namespace GamePlay {

class LevelOverlay {
public:
    using OpenQuery = std::function<bool()>;

    // Set by the level's popup registry (cleared with an empty query when it goes).
    static void SetPopupOpenQuery(OpenQuery query) { Query() = std::move(query); }
    // A popup is open over the level; false when no popup layer is registered.
    static bool AnyPopupOpen() {
        const OpenQuery& query = Query();
        return query && query();
    }

private:
    static OpenQuery& Query() {
        static OpenQuery query;
        return query;
    }
};

}  // namespace GamePlay
