#pragma once
// SkinFigures: the two small ball figures that a try-skin token and a rescue cage show, dressed in the skin
// they hold (red in its "_1" variant, blue in its "_2"), and the skin choices their skeleton data offers.
#include <string>
#include <vector>

#include "engine/core/ref.h"

namespace Engine {
class SkeletonAnimation;
}

namespace GamePlay::Item {

class SkinFigures {
public:
    // The base name of a skeleton skin: the part before its first '_' ("12_1" -> "12").
    static std::string BaseName(const std::string& skinName);
    // The base names of every skin of the figure's skeleton data, in the data's order, one entry per skin,
    // without the first "default".
    static std::vector<std::string> AllSkinNames(Engine::SkeletonAnimation* figure);
    // Puts the skin's red and blue variants on the figures and rebuilds them so the skin shows at once.
    static void Dress(Engine::SkeletonAnimation* red, Engine::SkeletonAnimation* blue, const std::string& skin);
    // Removes the first entry equal to name, if any.
    static void RemoveFirst(std::vector<std::string>& names, const std::string& name);
};

}  // namespace GamePlay::Item
