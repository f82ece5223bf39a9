// twinroll_icons OUT_DIR SIZE...: writes OUT_DIR/SIZE/twinroll.png for each size, the game's icon as its own
// renderer draws it (the build runs it, and the install puts the files in the XDG icon theme).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "engine/render/window.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: twinroll_icons OUT_DIR SIZE...\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    for (int i = 2; i < argc; ++i) {
        const int size = std::stoi(argv[i]);
        auto pixels = Engine::DrawGameIcon(size);
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size, size, 32, size * 4, SDL_PIXELFORMAT_RGBA32);
        const auto dir = out / std::to_string(size);
        std::filesystem::create_directories(dir);
        const auto file = dir / "twinroll.png";
        if (!surface || IMG_SavePNG(surface, file.c_str()) != 0) {
            std::cerr << "twinroll_icons: cannot write " << file.string() << ": " << SDL_GetError() << "\n";
            return 1;
        }
        SDL_FreeSurface(surface);
    }
    return 0;
}
