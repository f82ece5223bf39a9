// The registries' flat index of object -> position: after any mix of adds, updates and removals it answers
// as a plain map would, including for entries whose probe runs wrap past the end of the table and entries
// moved back when one before them leaves.
#include "engine/core/pointer_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

void ExpectSameAsMap(const Engine::PointerIndex<int>& index, const std::map<const int*, size_t>& expected,
                     const std::vector<const int*>& keys) {
    ASSERT_EQ(index.size(), expected.size());
    for (const int* key : keys) {
        const size_t* at = index.Find(key);
        auto it = expected.find(key);
        ASSERT_EQ(at != nullptr, it != expected.end());
        if (at) {
            ASSERT_EQ(*at, it->second);
        }
    }
}

TEST(PointerIndex, AnswersAsAMapThroughAddsUpdatesAndRemovals) {
    std::vector<int> memory(100000);
    std::mt19937 random(7);
    // Many small sets of objects (in a small table, probe runs often wrap past its end), then one large set.
    for (int trial = 0; trial <= 300; ++trial) {
        SCOPED_TRACE(trial);
        const size_t count = trial < 300 ? 14 : 3000;
        std::vector<const int*> keys;
        for (size_t k = 0; k < count; ++k) keys.push_back(&memory[random() % memory.size()]);
        Engine::PointerIndex<int> index;
        std::map<const int*, size_t> expected;
        for (int step = 0; step < 300; ++step) {
            for (size_t change = 0; change < count / 14; ++change) {
                const int* key = keys[random() % keys.size()];
                const size_t value = random();
                if (random() % 3 == 0) {
                    EXPECT_EQ(index.Erase(key), expected.erase(key) == 1);
                } else {
                    index.Set(key, value);
                    expected[key] = value;
                }
            }
            ExpectSameAsMap(index, expected, keys);
            if (HasFailure()) return;
        }
        // Everything leaves, in the order it came, as a scene's objects do.
        for (const int* key : keys) EXPECT_EQ(index.Erase(key), expected.erase(key) == 1);
        EXPECT_TRUE(index.empty());
        EXPECT_FALSE(index.Contains(keys[0]));
    }
    Engine::PointerIndex<int> none;
    EXPECT_FALSE(none.Erase(nullptr));
    EXPECT_EQ(none.Find(nullptr), nullptr);
}

}  // namespace
