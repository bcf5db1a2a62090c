// The least a window game can do: the game's window, one line of DejaVu Sans, presented once.
// bench/run-process-bench.sh compares the game's start-up and memory with this, and
// bench/web/against-floor.sh the web build's sizes and first frame with this built for the browser.
//
//   stillframe_floor                 draw one frame and quit
//   stillframe_floor --loop SECONDS  redraw the same screen at 60 fps for that long, the CPU
//                                    a still screen would cost without sleeping on input
#include <SDL.h>
#include <SDL_ttf.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr Uint32 kFramePeriodMs = 1000 / 60;

int Fail(const char* what, const char* why) {
    std::fprintf(stderr, "stillframe_floor: %s: %s\n", what, why);
    return 1;
}

void Draw(SDL_Renderer* renderer, SDL_Texture* text, int textWidth, int textHeight) {
    SDL_SetRenderDrawColor(renderer, 20, 24, 36, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect where{(kWidth - textWidth) / 2, (kHeight - textHeight) / 2, textWidth,
                         textHeight};
    SDL_RenderCopy(renderer, text, nullptr, &where);
    SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
    double loopSeconds = 0;
    if (argc == 3 && std::strcmp(argv[1], "--loop") == 0) loopSeconds = std::atof(argv[2]);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Fail("SDL_Init", SDL_GetError());
    // The same window and renderer as the game asks for.
    SDL_Window* window =
        SDL_CreateWindow("Stillframe floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                         kHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) return Fail("SDL_CreateWindow", SDL_GetError());
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return Fail("SDL_CreateRenderer", SDL_GetError());
    if (TTF_Init() != 0) return Fail("TTF_Init", TTF_GetError());
    TTF_Font* font = TTF_OpenFont(kFont, 32);
    if (!font) return Fail(kFont, TTF_GetError());

    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, "Stillframe", SDL_Color{255, 255, 255, 255});
    if (!surface) return Fail("TTF_RenderUTF8_Blended", TTF_GetError());
    SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, surface);
    const int textWidth = surface->w, textHeight = surface->h;
    SDL_FreeSurface(surface);
    Draw(renderer, text, textWidth, textHeight);
#ifdef __EMSCRIPTEN__
    // In a page (bench/web/against-floor.sh) the frame stays on the canvas, and the page notes the
    // moment as the game's web build does.
    EM_ASM({
        if (Module.onFirstFrame) Module.onFirstFrame();
    });
    return 0;
#endif
    // The moment the benchmark compares with the game's own line.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("first frame drawn at %lld us\n",
                static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000);
    std::fflush(stdout);

    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(loopSeconds * 1000);
    bool quit = false;
    while (!quit && SDL_GetTicks64() < end) {
        const Uint64 frameStart = SDL_GetTicks64();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            quit = quit || event.type == SDL_QUIT;
        Draw(renderer, text, textWidth, textHeight);
        // Vsync paces a real display; a virtual one needs the delay.
        const Uint64 spent = SDL_GetTicks64() - frameStart;
        if (spent < kFramePeriodMs) SDL_Delay(static_cast<Uint32>(kFramePeriodMs - spent));
    }

    SDL_DestroyTexture(text);
    TTF_CloseFont(font);
    TTF_Quit();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
