// The floor of a cold start: a program that loads the libraries the game links (SDL2 and its mixer, fonts
// and images, Box2D, SQLite, spdlog, fontconfig; not libcurl or libnotify, which the game opens on first
// use) and initialises SDL's events, timer and game controllers as the game's event pump does, then quits.
#include <SDL2/SDL.h>

int main() {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_GAMECONTROLLER) != 0) return 1;
    SDL_PumpEvents();
    SDL_Quit();
    return 0;
}
