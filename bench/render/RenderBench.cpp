// Our renderer drawing a scene of 2,000 tinted, rotated sprites and 100 labels, side by side
// with a bare SDL loop drawing the same frame with SDL_RenderCopyEx. Both run with the software
// renderer into memory, and with the hardware renderer in a window when a display is there
// (run it under `xvfb-run -a`). At the end the ratio ours / bare is printed for each backend.

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Host.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr int kSprites = 2000;
constexpr int kLabels = 100;
constexpr int kSpritePixels = 64;                  // the picture's size
constexpr int kLabelPixels = 24;                   // font size on screen
// 960 / 10 = 96 pixels per world unit, because an orthographic size of 5 is half the visible
// height.
constexpr float kPixelsPerUnit = kHeight / 10.0f;  // camera orthographic size 5

// Position of the centre and edge length in pixels, with y counted upwards from the bottom edge.
// The angle is in degrees, counter-clockwise. Each side converts this to its own system.
struct SpriteSpec {
    float x, y, size, angle;
    SDL_Color color;
};
struct LabelSpec {
    float x, y;
    std::string text;
    SDL_Color color;
};

struct Frame {
    std::vector<SpriteSpec> sprites;
    std::vector<LabelSpec> labels;
};

// Built on the first call and kept until the program ends, so the returned reference can be held.
// The fixed seed gives both sides the same frame within a run; the standard distributions may
// still give other values with another standard library.
const Frame& TheFrame() {
    static const Frame frame = [] {
        Frame f;
        std::mt19937 rng(2024);
        auto uniform = [&](float a, float b) {
            return std::uniform_real_distribution<float>(a, b)(rng);
        };
        // Draws an int and narrows it, since the standard does not allow a byte type for this
        // distribution. The lower bound of 64 keeps every tint channel well above black.
        auto byte = [&] {
            return static_cast<Uint8>(std::uniform_int_distribution<int>(64, 255)(rng));
        };
        for (int i = 0; i < kSprites; ++i)
            f.sprites.push_back({uniform(0, kWidth),
                                 uniform(0, kHeight),
                                 uniform(18, 48),
                                 uniform(0, 360),
                                 {byte(), byte(), byte(), 255}});
        // The texts run from "Wave 3" to "Wave 696" and all differ, so no label can reuse the
        // whole text of another.
        for (int i = 0; i < kLabels; ++i)
            f.labels.push_back({uniform(40, kWidth - 40),
                                uniform(20, kHeight - 20),
                                "Wave " + std::to_string(i * 7 + 3),
                                {byte(), byte(), byte(), 255}});
        return f;
    }();
    return frame;
}

/// The white disc both sides draw, as RGBA bytes.
engine::Picture SpritePicture() {
    static engine::PictureGenerator generator;
    return generator.Disc(kSpritePixels);
}

// Starting video alone is not taken as proof; a hidden window must really open. The answer is kept
// for later calls, and the video subsystem stays initialised afterwards.
bool HaveDisplay() {
    static const bool have = [] {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
        bool ok = w != nullptr;
        if (w) SDL_DestroyWindow(w);
        return ok;
    }();
    return have;
}

// ---------------------------------------------------------------- the bare SDL loop

class BareLoop {
public:
    // On a failed window or renderer the constructor returns early with sprite still null, which
    // Ok() reports.
    explicit BareLoop(bool hardware) {
        if (hardware) {
            window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                      kWidth, kHeight, 0);
            renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        } else {
            // The software renderer draws into this surface without a window, so the surface has
            // to outlive the renderer.
            surface =
                SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer = SDL_CreateSoftwareRenderer(surface);
        }
        if (!renderer) return;
        TTF_Init();
        const engine::Image& image = SpritePicture().GetImage();
        std::vector<Uint32> argb;
        // Packs each pixel as one 32-bit ARGB value to match the texture format: white with alpha
        // 128 becomes 0x80FFFFFF.
        for (const engine::Rgba8& p : image.Pixels())
            argb.push_back((Uint32(p.a) << 24) | (Uint32(p.r) << 16) | (Uint32(p.g) << 8) | p.b);
        sprite = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                   image.Width(), image.Height());
        SDL_UpdateTexture(sprite, nullptr, argb.data(), image.Width() * 4);
        SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
        // The 64-pixel disc is drawn at 18 to 48 pixels and rotated, so it is always resampled;
        // linear filtering smooths that.
        SDL_SetTextureScaleMode(sprite, SDL_ScaleModeLinear);
        TTF_Font* font =
            TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", kLabelPixels);
        for (const LabelSpec& l : TheFrame().labels) {
            // Rendered in white because Draw() tints by multiplying: white times the label's
            // colour gives exactly that colour. Without the font no label is made, and Ok() then
            // fails.
            SDL_Surface* s =
                font ? TTF_RenderUTF8_Blended(font, l.text.c_str(), {255, 255, 255, 255}) : nullptr;
            if (!s) continue;
            labels.push_back({SDL_CreateTextureFromSurface(renderer, s), s->w, s->h});
            SDL_FreeSurface(s);
        }
        if (font) TTF_CloseFont(font);
    }
    // Textures go before the renderer that made them, and the renderer before the window or
    // surface it draws to.
    ~BareLoop() {
        for (auto& l : labels) SDL_DestroyTexture(l.texture);
        if (sprite) SDL_DestroyTexture(sprite);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
        TTF_Quit();
    }
    // The label count must match because Draw() pairs textures and specs by index; one skipped
    // label would shift all later ones.
    bool Ok() const { return renderer && sprite && labels.size() == TheFrame().labels.size(); }

    void Draw() {
        SDL_SetRenderDrawColor(renderer, 25, 28, 40, 255);
        SDL_RenderClear(renderer);
        for (const SpriteSpec& s : TheFrame().sprites) {
            // Colour and alpha are state of the one texture all sprites share, so they must be set
            // again before each copy.
            SDL_SetTextureColorMod(sprite, s.color.r, s.color.g, s.color.b);
            SDL_SetTextureAlphaMod(sprite, s.color.a);
            // SDL takes the top left corner with y downwards. A sprite at y = 100 with size 40 has
            // its centre at 960 - 100 = 860 and its top at 840.
            SDL_FRect dst{s.x - s.size / 2, kHeight - s.y - s.size / 2, s.size, s.size};
            // SDL turns clockwise for positive angles, hence the minus sign. The null centre means
            // rotation about the middle of dst.
            SDL_RenderCopyExF(renderer, sprite, nullptr, &dst, -s.angle, nullptr, SDL_FLIP_NONE);
        }
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const LabelSpec& l = TheFrame().labels[i];
            SDL_SetTextureColorMod(labels[i].texture, l.color.r, l.color.g, l.color.b);
            SDL_FRect dst{l.x - labels[i].w / 2.0f, kHeight - l.y - labels[i].h / 2.0f,
                          static_cast<float>(labels[i].w), static_cast<float>(labels[i].h)};
            SDL_RenderCopyExF(renderer, labels[i].texture, nullptr, &dst, 0.0, nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
        // The value is thrown away. Reading a pixel back makes SDL carry out its queued drawing,
        // so the time covers the drawing and not just the submitting of it.
        Uint32 pixel;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    }

private:
    struct Label {
        SDL_Texture* texture;
        int w, h;
    };
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* sprite = nullptr;
    // Same order as TheFrame().labels; the textures are owned here.
    std::vector<Label> labels;
};

// ---------------------------------------------------------------- our scene

class OurScene {
public:
    // Builds the same frame from scene objects. If no window can be created, system stays null and
    // Ok() returns false.
    OurScene(bool hardware, bool smoothRotation) {
        engine::WindowSettings settings = engine::HeadlessWindow(kWidth, kHeight);
        if (hardware) settings.backend = engine::RenderBackend::Hardware;
        settings.resizable = false;
        std::unique_ptr<engine::Window> window = engine::Window::Create(settings);
        if (!window) return;
        engine::Scene& scene = host.GetScene();
        // The window passes to the render system, while the scene inside host keeps the system;
        // the member is only a plain pointer to it.
        system = &scene.AddSystem<engine::RenderSystem>(scene, std::move(window));
        system->GetRenderer().SetSmoothRotation(smoothRotation);
        engine::GameObject& eye = scene.CreateObject("Main Camera");
        eye.SetTag("MainCamera");
        auto& camera = eye.AddComponent<engine::Camera>();
        camera.SetOrthographicSize(kHeight / (2.0f * kPixelsPerUnit));
        camera.SetBackgroundColor(engine::Color::FromBytes(25, 28, 40));
        engine::Picture picture = SpritePicture();
        // Moves the origin from the bottom left corner to the middle of the view and scales to
        // units: pixel (0, 0) becomes (-2.8125, -5). No flip is needed, as y points up on both
        // sides.
        auto world = [](float px, float py) {
            return engine::Vec3{(px - kWidth / 2.0f) / kPixelsPerUnit,
                                (py - kHeight / 2.0f) / kPixelsPerUnit, 0.0f};
        };
        for (const SpriteSpec& s : TheFrame().sprites) {
            engine::GameObject& o = scene.CreateObject("sprite");
            o.GetTransform().SetPosition(world(s.x, s.y));
            o.GetTransform().SetEulerAngles({0, 0, s.angle});
            auto& r = o.AddComponent<engine::SpriteRenderer>();
            r.SetSprite(picture);
            r.SetColor(engine::Color::FromBytes(s.color.r, s.color.g, s.color.b, s.color.a));
            r.SetSize({s.size / kPixelsPerUnit, s.size / kPixelsPerUnit});
        }
        for (const LabelSpec& l : TheFrame().labels) {
            engine::GameObject& o = scene.CreateObject("label");
            o.GetTransform().SetPosition(world(l.x, l.y));
            auto& t = o.AddComponent<engine::WorldText>();
            t.SetText(l.text);
            // 24 / 96 = 0.25 world units, which matches the pixel size of the bare loop's font.
            t.SetFontSize(kLabelPixels / kPixelsPerUnit);
            t.SetColor(engine::Color::FromBytes(l.color.r, l.color.g, l.color.b));
            t.SetRichText(false);
        }
    }
    bool Ok() const { return system != nullptr; }
    void Draw() {
        system->Render();
        // Counterpart of the one-pixel read at the end of the bare loop's Draw().
        system->GetRenderer().Finish();
    }
    // Dereferences system, so call it only when Ok() is true.
    const engine::RenderStats& Stats() const { return system->GetRenderer().Stats(); }

private:
    engine::Host host;
    engine::RenderSystem* system = nullptr;
};

// ---------------------------------------------------------------- benchmarks

template <class Target>
void Run(benchmark::State& state, Target& target) {
    if (!target.Ok()) {
        state.SkipWithError("renderer unavailable");
        return;
    }
    // This first frame is drawn outside the timed loop, so one-time costs do not raise the
    // average.
    target.Draw();  // uploads and caches
    for (auto _ : state) target.Draw();
    // Each iteration counts as 2,100 items, sprites and labels together.
    state.SetItemsProcessed(state.iterations() * (kSprites + kLabels));
}

void BM_Bare_Software(benchmark::State& state) {
    BareLoop bare(false);
    Run(state, bare);
}
void BM_Ours_Software(benchmark::State& state) {
    OurScene ours(false, true);
    Run(state, ours);
    if (ours.Ok()) state.counters["batches"] = ours.Stats().batches;
}
// Same scene with smooth rotation off. The reporter does not look this name up, so it has no part
// in the printed ratio.
void BM_OursFastRotation_Software(benchmark::State& state) {
    OurScene ours(false, false);
    Run(state, ours);
}
void BM_Bare_Hardware(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    BareLoop bare(true);
    Run(state, bare);
}
void BM_Ours_Hardware(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run -a");
        return;
    }
    OurScene ours(true, true);
    Run(state, ours);
    if (ours.Ok()) state.counters["batches"] = ours.Stats().batches;
}

// The millisecond unit matters beyond the console table: RatioReporter prints the stored times as
// ms without converting them.
BENCHMARK(BM_Bare_Software)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Ours_Software)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OursFastRotation_Software)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Bare_Hardware)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Ours_Hardware)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// Console output plus the ours / bare ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Skipped benchmarks carry an error and are left out. The key is the bare function
            // name, because the full run name also holds the minimum time setting and would not
            // match the lookup in Finalize(). A later run of the same name replaces the earlier
            // value.
            if (!run.error_occurred && run.iterations > 0)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* backend : {"Software", "Hardware"}) {
            // The keys are put together from text, so renaming a BM_Ours_ or BM_Bare_ function
            // breaks the match and prints "not measured". The same happens when a filter or a
            // missing display leaves out one of the pair.
            auto ours = times.find(std::string("BM_Ours_") + backend);
            auto bare = times.find(std::string("BM_Bare_") + backend);
            if (ours == times.end() || bare == times.end()) {
                std::printf("%s: not measured\n", backend);
                continue;
            }
            // With ours at 12 ms and bare at 10 ms the ratio is 1.20, just on target. The target
            // is only printed; a higher ratio does not change the exit code.
            std::printf("%s: ours %.2f ms, bare %.2f ms, ratio %.2f (target <= 1.20)\n", backend,
                        ours->second, bare->second, ours->second / bare->second);
        }
    }

private:
    std::map<std::string, double> times;
};

}  // namespace

// Written out instead of using BENCHMARK_MAIN so that the custom reporter can be passed in.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
