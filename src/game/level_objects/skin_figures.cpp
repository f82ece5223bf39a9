/*
 * Turns skeleton skin names into base names and back into the red and blue variants the figures
 * wear.
 */
#include "game/level_objects/skin_figures.h"

#include <algorithm>

#include "engine/skeleton/skeleton_animation.h"

namespace GamePlay::Item {

// Without a '_' find gives npos, and substr then returns the whole name.
std::string SkinFigures::BaseName(const std::string& skinName) { return skinName.substr(0, skinName.find('_')); }

void SkinFigures::RemoveFirst(std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) names.erase(it);
}

std::vector<std::string> SkinFigures::AllSkinNames(Engine::SkeletonAnimation* figure) {
    std::vector<std::string> names;
    if (!figure) return names;
    for (const std::string& skin : figure->skeletonData().SkinNames()) names.push_back(BaseName(skin));
    // Base names are not merged: "12_1" and "12_2" leave "12" in the list twice.
    RemoveFirst(names, "default");
    return names;
}

void SkinFigures::Dress(Engine::SkeletonAnimation* red, Engine::SkeletonAnimation* blue, const std::string& skin) {
    if (red) {
        // Rebuild comes after the name is set, so that it picks up the new skin.
        red->initialSkinName = skin + "_1";
        red->Rebuild();
    }
    if (blue) {
        blue->initialSkinName = skin + "_2";
        blue->Rebuild();
    }
}

}  // namespace GamePlay::Item
