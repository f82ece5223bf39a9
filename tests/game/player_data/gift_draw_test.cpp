// The gift popup's draw: five different skins, two or three of them premium, never a rescue skin.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "game/player_data/gift_data.h"
#include "game/player_data/skin_data.h"

using Scriptable::GiftDraw;
using Scriptable::LocationType;
using Scriptable::SkinData;
using Scriptable::SkinInfo;

namespace {

// Rescue skins first, then the two groups the draw takes from, interleaved.
SkinData Catalogue(int premium, int normal, int rescue = 4) {
    // Positions follow from the order of adding. Catalogue(6, 9) has rescue skins at 0 to 3,
    // premium at 4, 6, 8, 10, 12 and 14, and normal at 5, 7, 9, 11, 13, 15 and 16 to 18: 19 skins.
    SkinData data;
    int name = 0;
    const auto add = [&](LocationType location) {
        SkinInfo info;
        // Names are the running number, so a skin's name equals its position.
        info.skinName = std::to_string(name++);
        info.location = location;
        data.skins.push_back(info);
    };
    for (int i = 0; i < rescue; ++i) add(LocationType::Rescue);
    for (int i = 0; i < std::max(premium, normal); ++i) {
        if (i < premium) add(LocationType::Premium);
        if (i < normal) add(LocationType::Purchase);
    }
    return data;
}

TEST(GiftDrawTest, FiveDifferentSkinsTwoOrThreePremiumTheRestNormal) {
    const SkinData data = Catalogue(6, 9);
    std::set<int> premiumCounts;
    std::set<int32_t> everDrawn;
    // Each seed starts a fresh generator, so a failing seed named in a message can be replayed
    // alone.
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        std::mt19937_64 random(seed);
        const std::vector<int32_t> drawn = GiftDraw::Draw(data, random);
        ASSERT_EQ(drawn.size(), 5u) << seed;
        EXPECT_EQ(std::set<int32_t>(drawn.begin(), drawn.end()).size(), 5u) << "a skin drawn twice, seed " << seed;
        int premium = 0;
        for (int32_t position : drawn) {
            // Both range checks are assertions, so a bad position ends the test before it is used
            // as an index.
            ASSERT_GE(position, 0);
            ASSERT_LT(static_cast<size_t>(position), data.skins.size());
            const LocationType location = data.skins[static_cast<size_t>(position)].location;
            EXPECT_NE(location, LocationType::Rescue) << "seed " << seed;
            premium += location == LocationType::Premium;
            everDrawn.insert(position);
        }
        EXPECT_TRUE(premium == 2 || premium == 3) << premium << " premium, seed " << seed;
        premiumCounts.insert(premium);
        EXPECT_TRUE(GiftDraw::Fits(drawn, data));
    }
    // Both sides of the coin come up, and every skin of the two groups gets its chance.
    EXPECT_EQ(premiumCounts, (std::set<int>{2, 3}));
    // Six premium and nine normal skins make 15. Rescue positions would be counted too, but the
    // check in the loop already fails on them.
    EXPECT_EQ(everDrawn.size(), 15u);
}

TEST(GiftDrawTest, TheSameRandomStateDrawsTheSameFiveInTheSameOrder) {
    const SkinData data = Catalogue(6, 9);
    // Two generators with one seed are needed, because a draw advances the generator it uses.
    std::mt19937_64 a(77), b(77);
    EXPECT_EQ(GiftDraw::Draw(data, a), GiftDraw::Draw(data, b));
}

TEST(GiftDrawTest, ACatalogueTooSmallForTheDrawIsNamed) {
    struct Case {
        int premium, normal;
        const char* named;
    };
    // Each case falls one short: a draw with three premium skins cannot be filled from 2, and one
    // with two premium needs three normal, which 2 cannot give.
    for (const Case c : {Case{2, 9, "Premium"}, Case{6, 2, "Purchase"}}) {
        std::mt19937_64 random(1);
        try {
            GiftDraw::Draw(Catalogue(c.premium, c.normal), random);
            ADD_FAILURE() << "no error for " << c.premium << " premium and " << c.normal << " normal skins";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

TEST(GiftDrawTest, AStoredOfferFitsOnlyWhenItCanBeShown) {
    const SkinData data = Catalogue(6, 9);  // positions 0-3 rescue, 4 onwards premium and normal
    struct Case {
        std::vector<int32_t> stored;
        bool fits;
    };
    // The fitting offer has premium skins at 4, 6 and 8 and normal ones at 5 and 7. The rejected
    // ones change the count or a single position; 19 is the first position past the end, since the
    // last is 18.
    const Case cases[] = {
        {{4, 5, 6, 7, 8}, true},
        {{4, 5, 6, 7}, false},            // four
        {{4, 5, 6, 7, 8, 9}, false},      // six
        {{4, 5, 6, 7, 7}, false},         // twice the same
        {{4, 5, 6, 7, 2}, false},         // a rescue skin
        {{4, 5, 6, 7, 19}, false},        // past the catalogue's end
        {{4, 5, 6, 7, -1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GiftDraw::Fits(c.stored, data), c.fits) << ::testing::PrintToString(c.stored);
    }
}

}  // namespace
