// Saving a screenshot says whether the file was really written: a full disk or a folder in the file's place is
// a failure, not a "saved" with nothing in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/graphics.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(ScreenshotFileTest, SavesAPngOrSaysItCouldNot) {
    const std::vector<uint8_t> rgba(2 * 2 * 4, 0xFF);
    TestSupport::TempDir dir;
    const fs::path shot = dir.path() / "shots" / "menu.png";
    ASSERT_TRUE(Engine::SavePng(shot.string(), rgba.data(), {2, 2}));
    std::ifstream in(shot, std::ios::binary);
    char signature[4] = {};
    in.read(signature, 4);
    EXPECT_EQ(std::string(signature, 4), "\x89PNG");

    // A device that is always full takes the open but no byte of the file.
    if (fs::exists("/dev/full")) {
        EXPECT_FALSE(Engine::SavePng("/dev/full", rgba.data(), {2, 2}));
    }
    EXPECT_FALSE(Engine::SavePng(dir.path().string(), rgba.data(), {2, 2}));
}

}  // namespace
