// The real binary under SDL's offscreen driver (a full GL context, no
// display): it starts, draws the showcase, takes screenshots, and the
// pictures show what a broken renderer gets wrong.

#include "harness/BinaryRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The window shows a frame before the first scene is drawn; how soon is a
// figure for bench/, not a test (a loaded machine would make it flaky).
void expectEarlyFirstFrame(const std::string& output) {
    const size_t blank = output.find("first frame presented ");
    const size_t scene = output.find("first frame of scene ");
    ASSERT_NE(blank, std::string::npos) << output;
    ASSERT_NE(scene, std::string::npos) << output;
    EXPECT_LT(blank, scene) << output;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool load(const std::string& path) {
        int n = 0;
        unsigned char* p = stbi_load(path.c_str(), &width, &height, &n, 4);
        if (!p) return false;
        rgba.assign(p, p + size_t(width) * size_t(height) * 4);
        stbi_image_free(p);
        return true;
    }
    // Mean colour of a box given in shares of the picture (y from the top).
    std::array<double, 3> mean(double x0, double y0, double x1, double y1) const {
        std::array<double, 3> sum{0, 0, 0};
        long n = 0;
        for (int y = int(y0 * height); y < int(y1 * height); ++y)
            for (int x = int(x0 * width); x < int(x1 * width); ++x, ++n)
                for (int c = 0; c < 3; ++c) sum[size_t(c)] += rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)];
        for (double& v : sum) v /= double(std::max(n, 1L));
        return sum;
    }
    // Pixels in a box (pixel coordinates, y from the top) matching a test.
    template <class F> int count(int x0, int y0, int x1, int y1, F f) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
                n += f(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    }
};

using Result = rm::BinaryRun::Result;

Result launch(const std::string& args, const std::string& script, const fs::path& dir, const std::string& env = "") {
    fs::create_directories(dir);  // where the pictures go
    // The GL driver is unloaded before exit, so its own leaks cannot be told
    // apart or suppressed; the game's code is leak-checked by the unit tests.
    // No advert fills in these runs: the pictures are of the game itself.
    return rm::BinaryRun{.args = args,
                         .script = script,
                         .env = "SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 REDMESA_ADVERTS_FILL_RATE=0 " + env,
                         .userDir = dir / "user",
                         .mergeErr = true}
        .run();
}

class RenderE2e : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("redmesa-e2e-" + std::to_string(::getpid()));
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST_F(RenderE2e, TheShowcaseDrawsSkyGroundAndItsHud) {
    const std::string first = (dir / "first.png").string(), later = (dir / "later.png").string();
    Result r = launch("--offscreen --scene Showcase --width 1280 --height 720",
                "frames 1\nscreenshot " + first + "\nframes 20\nscreenshot " + later + "\nquit\n", dir);
    ASSERT_EQ(r.code, 0) << r.out;

    expectEarlyFirstFrame(r.out);

    for (const std::string& path : {first, later}) {
        Picture pic;
        ASSERT_TRUE(pic.load(path)) << path;
        ASSERT_EQ(pic.width, 1280);
        ASSERT_EQ(pic.height, 720);
        // Not blank: many distinct colours.
        std::set<uint32_t> colours;
        for (size_t i = 0; i < pic.rgba.size(); i += 4 * 97)
            colours.insert(uint32_t(pic.rgba[i]) << 16 | uint32_t(pic.rgba[i + 1]) << 8 | pic.rgba[i + 2]);
        EXPECT_GT(colours.size(), 500u) << path;

        // The sky above the street: blue above, sand below (a flipped or unlit picture fails).
        auto sky = pic.mean(0.45, 0.18, 0.55, 0.26);
        auto street = pic.mean(0.10, 0.78, 0.40, 0.86);
        EXPECT_GT(sky[2], sky[0]) << "sky should be blue: " << sky[0] << "," << sky[1] << "," << sky[2];
        EXPECT_GT(street[0], street[2] + 15) << "street should be sand: " << street[0] << "," << street[1] << "," << street[2];
        EXPECT_GT(sky[0] + sky[1] + sky[2], 300.0);

        // The heading's ink on the parchment panel at the top centre, where the HUD puts it.
        const int ink = pic.count(560, 26, 720, 64, [](int r, int g, int b) { return r + g + b < 200; });
        const int paper = pic.count(560, 26, 720, 64, [](int r, int g, int b) { return r > 200 && g > 185 && b > 130; });
        EXPECT_GT(ink, 300) << path;
        EXPECT_GT(paper, 1500) << path;
        // Beside the panel there is no parchment, only the scene.
        EXPECT_LT(pic.count(300, 26, 420, 64, [](int r, int g, int b) { return r > 225 && g > 210 && b > 160 && b < 190; }),
                  200);
    }
}

// On a window with depth High draws the world straight onto it and copies
// it out for the showcase's vignette; Ultra draws it through a
// multisampled target. The pictures must agree but for the edges the
// samples smooth.
TEST_F(RenderE2e, TheWorldOnTheWindowLooksAsThroughATarget) {
    Picture pics[2];
    const char* qualities[2] = {"2", "3"};
    for (int i = 0; i < 2; ++i) {
        const std::string path = (dir / ("q" + std::string(qualities[i]) + ".png")).string();
        Result r = launch(std::string("--offscreen --scene Showcase --width 640 --height 360 --quality ") + qualities[i],
                          "frames 30\nscreenshot " + path + "\nquit\n", dir, i == 0 ? "REDMESA_WINDOW_DEPTH=1" : "");
        ASSERT_EQ(r.code, 0) << r.out;
        ASSERT_TRUE(pics[i].load(path)) << path;
        ASSERT_EQ(pics[i].width, 640);
        auto sky = pics[i].mean(0.45, 0.18, 0.55, 0.26);
        EXPECT_GT(sky[2], sky[0]) << qualities[i];
    }
    ASSERT_EQ(pics[0].rgba.size(), pics[1].rgba.size());
    double sum = 0;
    for (size_t i = 0; i < pics[0].rgba.size(); ++i)
        if (i % 4 != 3) sum += std::abs(int(pics[0].rgba[i]) - int(pics[1].rgba[i]));
    EXPECT_LT(sum / double(pics[0].rgba.size() / 4 * 3), 3.0);
}

// The world's copy onto the game's window, which has no depth (the
// software driver's scanline copy, probed for the order it writes red and
// blue in), looks as onto a window with depth (its general shading): a
// fixed-step bot fight in the town at Low, Medium and High, HUD and all.
TEST_F(RenderE2e, TheTownCopiedOntoTheDepthlessWindowLooksAsOntoOneWithDepth) {
    for (const char* quality : {"0", "1", "2"}) {
        Picture pics[2];
        for (int i = 0; i < 2; ++i) {
            const std::string path = (dir / ("copy-q" + std::string(quality) + "-" + std::to_string(i) + ".png")).string();
            Result r = launch(std::string("-v --offscreen --dt 0.02 --width 640 --height 360 --seed 1 --campaign sheriff "
                                          "--level 1 --quality ") + quality,
                              "autoplay on\nframes 150\nscreenshot " + path + "\nquit\n", dir,
                              i == 1 ? "REDMESA_WINDOW_DEPTH=1" : "");
            ASSERT_EQ(r.code, 0) << r.out;
            EXPECT_NE(r.out.find("the world's copy onto the window (640x360"), std::string::npos) << r.out;
            ASSERT_TRUE(pics[i].load(path)) << path;
        }
        ASSERT_EQ(pics[0].rgba.size(), pics[1].rgba.size());
        double sum = 0;
        int far = 0;
        for (size_t i = 0; i < pics[0].rgba.size(); ++i) {
            if (i % 4 == 3) continue;
            const int d = std::abs(int(pics[0].rgba[i]) - int(pics[1].rgba[i]));
            sum += d;
            far += d > 4 ? 1 : 0;
        }
        // The scanline copy blends in eight bits: within a few levels. At
        // High (before, straight onto the window's own depth) a few far
        // faces lying in one plane go the other way in the target's depth,
        // as they do at the other presets.
        EXPECT_LT(sum / double(pics[0].rgba.size() / 4 * 3), 0.6) << "quality " << quality;
        EXPECT_LT(far, std::string(quality) == "2" ? int(pics[0].rgba.size() / 4 * 3 / 100) : 30) << "quality " << quality;
        // ...and it is a picture, not two equally blank ones.
        std::set<uint32_t> colours;
        for (size_t i = 0; i < pics[0].rgba.size(); i += 4 * 31)
            colours.insert(uint32_t(pics[0].rgba[i]) << 16 | uint32_t(pics[0].rgba[i + 1]) << 8 | pics[0].rgba[i + 2]);
        EXPECT_GT(colours.size(), 500u) << quality;
    }
}

// The timedemo's baseline loop draws in a window of its own with a depth
// buffer to test against, as a bare program would; the game's has none.
TEST_F(RenderE2e, TheTimedemosBareLoopHasAWindowWithDepth) {
    fs::create_directories(dir);
    Result r = rm::BinaryRun{.args = "--offscreen --timedemo --timedemo-frames 10 --width 320 --height 180 --quality 0 "
                                     "--campaign sheriff --level 1",
                             .env = "SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0",
                             .userDir = dir / "user",
                             .mergeErr = true}
                   .run();
    ASSERT_EQ(r.code, 0) << r.out;
    const size_t at = r.out.find("one buffer, one call, a window with ");
    ASSERT_NE(at, std::string::npos) << r.out;
    EXPECT_GE(std::atoi(r.out.c_str() + at + std::strlen("one buffer, one call, a window with ")), 16) << r.out;
    EXPECT_NE(r.out.find("scene speed / bare diffuse loop"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("did not open"), std::string::npos) << r.out;
}

// The town's lamps through the lit programs compiled per lamp count (the
// lamps at fixed slots, the spare slots dark) look as through the general
// program that loops over however many reach a draw.
TEST_F(RenderE2e, TheTownsLampsLookTheSameThroughTheProgramsPerLampCount) {
    // The bot plays at a fixed step, so both runs see the same frames: at
    // 150 the street's draws take two lamps each, at 300 one.
    Picture pics[2][2];
    for (int i = 0; i < 2; ++i) {
        const std::string a = (dir / ("lamps-a" + std::to_string(i) + ".png")).string();
        const std::string b = (dir / ("lamps-b" + std::to_string(i) + ".png")).string();
        Result r = launch("--offscreen --dt 0.02 --width 640 --height 360 --quality 0 --seed 1 --campaign sheriff --level 1",
                          "autoplay on\nframes 150\nscreenshot " + a + "\nframes 150\nscreenshot " + b + "\nquit\n", dir,
                          i == 1 ? "REDMESA_GENERAL_LIT=1" : "");
        ASSERT_EQ(r.code, 0) << r.out;
        ASSERT_TRUE(pics[0][i].load(a)) << a;
        ASSERT_TRUE(pics[1][i].load(b)) << b;
    }
    for (int shot = 0; shot < 2; ++shot) {
        const Picture& x = pics[shot][0];
        const Picture& y = pics[shot][1];
        ASSERT_EQ(x.rgba.size(), y.rgba.size());
        double sum = 0;
        int far = 0;
        for (size_t i = 0; i < x.rgba.size(); ++i) {
            if (i % 4 == 3) continue;
            const int d = std::abs(int(x.rgba[i]) - int(y.rgba[i]));
            sum += d;
            far += d > 3 ? 1 : 0;
        }
        EXPECT_LT(sum / double(x.rgba.size() / 4 * 3), 0.1) << "shot " << shot;
        EXPECT_LT(far, 50) << "shot " << shot;
    }
}

// The sun, the sky's light and the fog worked out at the vertices look as
// worked out at every pixel: at Low (no shadow) and at Medium (the shadow's
// compare still per pixel), on the street, its lamps and the mesas and the
// plain out to the horizon, whose fog changes most across a face.
TEST_F(RenderE2e, TheTownLitPerVertexLooksAsLitPerPixel) {
    for (const char* quality : {"0", "1"}) {
        Picture pics[2];
        for (int i = 0; i < 2; ++i) {
            const std::string path = (dir / ("vertex-lit-q" + std::string(quality) + "-" + std::to_string(i) + ".png")).string();
            Result r = launch(std::string("-v --offscreen --dt 0.02 --width 640 --height 360 --seed 1 --campaign sheriff "
                                          "--level 1 --quality ") + quality,
                              "autoplay on\nframes 150\nscreenshot " + path + "\nquit\n", dir,
                              i == 1 ? "REDMESA_PIXEL_LIT=1" : "");
            ASSERT_EQ(r.code, 0) << r.out;
            // Not a comparison of two pictures drawn the same way.
            EXPECT_EQ(r.out.find("(lit per vertex)") != std::string::npos, i == 0) << quality << " run " << i;
            ASSERT_TRUE(pics[i].load(path)) << path;
        }
        ASSERT_EQ(pics[0].rgba.size(), pics[1].rgba.size());
        double sum = 0;
        int far = 0;
        for (size_t i = 0; i < pics[0].rgba.size(); ++i) {
            if (i % 4 == 3) continue;
            const int d = std::abs(int(pics[0].rgba[i]) - int(pics[1].rgba[i]));
            sum += d;
            far += d > 3 ? 1 : 0;
        }
        EXPECT_LT(sum / double(pics[0].rgba.size() / 4 * 3), 0.1) << "quality " << quality;
        EXPECT_LT(far, 30) << "quality " << quality;
    }
}

// A played level from the start dialog to the result screen, the bot at
// the controls: the world under the HUD, the HUD's text in its bar and the
// dialogs' text on their parchment.
TEST_F(RenderE2e, ABotPlayedLevelShowsTheWorldUnderItsHudFromStartToResult) {
    const std::string start = (dir / "start.png").string(), fight = (dir / "fight.png").string(),
                      result = (dir / "result.png").string();
    // A copy of the data whose first level is cut to its first wave: the
    // whole level takes minutes drawn on a software renderer.
    const fs::path data = dir / "data";
    fs::create_directories(dir);
    fs::copy(REDMESA_DATA_DIR, data, fs::copy_options::recursive);
    {
        std::ifstream in(data / "levels" / "sheriff.json");
        auto camp = nlohmann::json::parse(in);
        auto& waves = camp["levels"][0]["waves"];
        waves.erase(waves.begin() + 1, waves.end());
        std::ofstream(data / "levels" / "sheriff.json") << camp.dump();
    }
    Result r = launch("--offscreen --width 1280 --height 720 --quality 1 --seed 1 --campaign sheriff --level 1",
                      "wait 0.5\nscreenshot " + start + "\nautoplay on quit\nwait 2\nscreenshot " + fight +
                          "\nwaitfor HUD/LevelCompleteDialog 120\nframes 3\nscreenshot " + result + "\nwait 5\n",
                      dir, "REDMESA_DATA_DIR=" + data.string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("autoplay: won"), std::string::npos) << r.out;
    expectEarlyFirstFrame(r.out);

    auto light = [](int r, int g, int b) { return r > 200 && g > 180 && b > 130; };
    auto ink = [](int r, int g, int b) { return r + g + b < 200; };
    auto check = [&](const std::string& path, bool dialog) {
        Picture pic;
        ASSERT_TRUE(pic.load(path)) << path;
        ASSERT_EQ(pic.width, 1280);
        std::set<uint32_t> colours;
        for (size_t i = 0; i < pic.rgba.size(); i += 4 * 97)
            colours.insert(uint32_t(pic.rgba[i]) << 16 | uint32_t(pic.rgba[i + 1]) << 8 | pic.rgba[i + 2]);
        EXPECT_GT(colours.size(), 300u) << path;
        // The sky above the street, below the HUD's bar: lit and bluer than the sand.
        auto sky = pic.mean(0.30, 0.12, 0.70, 0.16);
        EXPECT_GT(sky[0] + sky[1] + sky[2], 300.0) << path;
        EXPECT_GT(sky[2], sky[0] - 10) << path << " sky " << sky[0] << "," << sky[1] << "," << sky[2];
        // The bar's figures: light text on dark timber along the top.
        const int barText = pic.count(40, 18, 1240, 62, light);
        const int barWood = pic.count(40, 18, 1240, 62, [](int r, int g, int b) { return r < 140 && r > g && g > b; });
        EXPECT_GT(barText, 300) << path;
        EXPECT_GT(barWood, 10000) << path;
        if (!dialog) return;
        // A dialog in the middle: parchment, with ink on it.
        EXPECT_GT(pic.count(300, 200, 980, 520, light), 60000) << path;
        EXPECT_GT(pic.count(300, 200, 980, 520, ink), 800) << path;
    };
    check(start, true);
    check(fight, false);
    check(result, true);
    // In the fight the world fills the view: the sand and walls are warm, not a blank or a wash.
    Picture pic;
    ASSERT_TRUE(pic.load(fight));
    auto ground = pic.mean(0.0, 0.62, 0.2, 0.95);
    EXPECT_GT(ground[0], ground[2] + 15) << ground[0] << "," << ground[1] << "," << ground[2];
}

TEST_F(RenderE2e, EveryGunLiesOnTheTable) {
    const std::string shot = (dir / "guns.png").string();
    Result r = launch("--offscreen --scene Guns --width 960 --height 540", "screenshot " + shot + "\nquit\n", dir);
    ASSERT_EQ(r.code, 0) << r.out;
    Picture pic;
    ASSERT_TRUE(pic.load(shot));
    // Timber fills the view, and dark gun metal shows in each of the eight slots.
    auto wood = pic.mean(0.0, 0.0, 1.0, 1.0);
    EXPECT_GT(wood[0], wood[2] + 30);
    for (int col = 0; col < 2; ++col)
        for (int row = 0; row < 4; ++row) {
            int x0 = col * pic.width / 2, y0 = row * pic.height / 4;
            int metal = pic.count(x0, y0, x0 + pic.width / 2, y0 + pic.height / 4,
                                  [](int r, int g, int b) { return r < 90 && g < 90 && b < 100 && std::abs(r - b) < 25; });
            EXPECT_GT(metal, 200) << "slot " << col << "," << row;
        }
}

// Through the menu to the gun shop: the gun on show is drawn over the
// panel inside its box, lit, and a moment later it has turned; the panel
// around the box stays as it was.
TEST_F(RenderE2e, TheGunShopShowsTheGunTurningInItsBox) {
    const std::string first = (dir / "shop1.png").string(), later = (dir / "shop2.png").string();
    Result r = launch("--offscreen --width 1280 --height 720",
                      "tap Splash/Consent/Accept\nwaitscene Main\ntap MainCanvas/MainMenu/Sheriff\ntap MainCanvas/SherifLevels/Levels/0\nwait 0.5\n"
                      "screenshot " + first + "\nwait 2\nscreenshot " + later + "\nquit\n",
                      dir);
    ASSERT_EQ(r.code, 0) << r.out;
    Picture a, b;
    ASSERT_TRUE(a.load(first));
    ASSERT_TRUE(b.load(later));
    ASSERT_EQ(a.width, 1280);
    ASSERT_EQ(b.width, 1280);
    // The cloth inside the box's timber frame (canvas units match pixels at 1280 x 720).
    const int x0 = 440, y0 = 218, x1 = 840, y1 = 370;
    auto cloth = [](int r, int g, int b) { return std::abs(r - 204) + std::abs(g - 178) + std::abs(b - 135) < 30; };
    auto metal = [](int r, int g, int b) { return r < 90 && g < 90 && b < 100; };
    auto walnut = [](int r, int g, int b) { return r > g + 30 && g > b && r < 190; };
    for (const Picture* p : {&a, &b}) {
        EXPECT_GT(p->count(x0, y0, x1, y1, cloth), 30000) << "the model leaves most of the cloth showing";
        EXPECT_GT(p->count(x0, y0, x1, y1, metal), 300) << "blued steel";
        EXPECT_GT(p->count(x0, y0, x1, y1, walnut), 1500) << "a walnut stock";
        // Lit: the faces of the stock catch the lamp differently, so its
        // two largest tones (whole faces, not the smoothed edges) differ.
        std::map<int, int> tones;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const unsigned char* px = &p->rgba[(size_t(y) * size_t(p->width) + size_t(x)) * 4];
                if (walnut(px[0], px[1], px[2])) tones[px[0]]++;
            }
        std::vector<std::pair<int, int>> bySize;
        for (auto [red, n] : tones) bySize.push_back({n, red});
        std::sort(bySize.rbegin(), bySize.rend());
        ASSERT_GE(bySize.size(), 2u);
        EXPECT_GT(bySize[1].first, 150) << "a second face";
        EXPECT_GT(std::abs(bySize[0].second - bySize[1].second), 8) << "flat colour: the model is unlit";
        // Nothing of it outside the box: parchment between the frame and the name.
        EXPECT_EQ(p->count(430, 381, 850, 388, [&](int r, int g, int b) { return metal(r, g, b) || walnut(r, g, b); }), 0);
    }
    // It turned in between, and only inside the box.
    int inside = 0, outside = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (size_t(y) * size_t(a.width) + size_t(x)) * 4;
            const int d = std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                          std::abs(a.rgba[i + 2] - b.rgba[i + 2]);
            if (d < 30) continue;
            (x >= x0 && x < x1 && y >= y0 && y < y1 ? inside : outside)++;
        }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderE2e, ThePadsSelectionIsFramedOnScreenAndAFingerHidesIt) {
    const std::string before = (dir / "before.png").string(), framed = (dir / "framed.png").string(),
                      hidden = (dir / "hidden.png").string();
    auto pad = [](const char* b) { return std::string("press pad:") + b + "\nframes 1\nrelease pad:" + b + "\nframes 1\n"; };
    Result r = launch("--offscreen --seed 1 --width 1280 --height 720",
                      "tap Splash/Consent/Accept\nwaitscene Main\nscreenshot " + before + "\n" + pad("DPadDown") + pad("DPadRight") +
                          "selected\nscreenshot " + framed + "\ntouch 0 began 5 5\nframes 1\ntouch 0 ended 5 5\nframes 1\nscreenshot " +
                          hidden + "\nquit\n",
                      dir);
    ASSERT_EQ(r.code, 0) << r.out;
    ASSERT_NE(r.out.find("selected MainCanvas/MainMenu/Gangster highlighted"), std::string::npos) << r.out;
    // The Gangster button spans x 660..960, y 205..295 (from the top); the
    // frame sits just outside it, a light line on the red-brown backdrop.
    auto light = [](int r, int g, int b) { return r > 235 && g > 225 && b > 190; };
    for (const std::string& path : {before, framed, hidden}) {
        Picture pic;
        ASSERT_TRUE(pic.load(path)) << path;
        const int top = pic.count(660, 199, 960, 205, light), left = pic.count(654, 205, 660, 295, light);
        if (path != framed) {
            EXPECT_LT(top + left, 50) << path << ": no frame before the pad is used, nor after a finger";
        } else {
            EXPECT_GT(top, 1200) << "the frame's top bar";
            EXPECT_GT(left, 350) << "the frame's left bar";
            EXPECT_LT(pic.count(330, 199, 610, 205, light), 50) << "Sheriff, not selected, has none";
        }
    }
}

// A new player's first start: the splash asks about adverts on its first
// drawn frame, with nothing of the world built before it (the world's
// shaders wait for a world to draw), and the verbose log walks through the
// start-up's steps in their order.
TEST_F(RenderE2e, TheSplashIsTheFirstSceneDrawnAndNeedsNoWorldShaders) {
    const std::string shot = (dir / "splash.png").string();
    Result r = launch("--offscreen -v", "frames 1\nscreenshot " + shot + "\nquit\n", dir);
    ASSERT_EQ(r.code, 0) << r.out;
    expectEarlyFirstFrame(r.out);
    size_t at = 0;
    for (const char* step : {"start-up: window and context made at ", "start-up: render device made at ",
                             "first frame presented ", "start-up: first scene built at ",
                             "first frame of scene Splash presented "}) {
        const size_t found = r.out.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << step << "\n" << r.out;
        at = found;
    }
    EXPECT_EQ(r.out.find(" shader built"), std::string::npos) << r.out;

    Picture pic;
    ASSERT_TRUE(pic.load(shot));
    // The question's parchment panel in the middle, its dark heading and body text on it.
    const int paper = pic.count(240, 160, 1040, 570, [](int r, int g, int b) { return r > 220 && g > 205 && b > 160; });
    EXPECT_GT(paper, 200000);
    const int heading = pic.count(440, 170, 840, 210, [](int r, int g, int b) { return r + g + b < 200; });
    EXPECT_GT(heading, 1500);
    const int body = pic.count(280, 280, 1000, 360, [](int r, int g, int b) { return r + g + b < 250; });
    EXPECT_GT(body, 3000);
    // The rust of the splash around it.
    const auto rust = pic.mean(0.02, 0.05, 0.15, 0.2);
    EXPECT_GT(rust[0], rust[2] + 30);

    // The showcase has a world to draw: its shaders build for it.
    Result world = launch("--offscreen -v --scene Showcase", "frames 1\nquit\n", dir);
    ASSERT_EQ(world.code, 0) << world.out;
    EXPECT_NE(world.out.find("the sky shader built"), std::string::npos) << world.out;
}

// The keys of the lit programs the verbose log says were built between
// two places in it, sorted.
std::vector<std::string> variantsBuilt(const std::string& out, size_t from, size_t to = std::string::npos) {
    std::vector<std::string> keys;
    const std::string mark = "lit variant ";
    for (size_t at = out.find(mark, from); at < to && at != std::string::npos; at = out.find(mark, at + 1)) {
        const size_t end = out.find(' ', at + mark.size());
        if (out.compare(end, 7, " built ") == 0) keys.push_back(out.substr(at + mark.size(), end - at - mark.size()));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// A scene change deletes the lit programs and the next scene builds what it
// draws with again; once no program has been built for a while the
// driver's compiler is given back, and a compile after it makes it again.
// The gun table, then the splash (which draws no world) long enough for the
// compiler to go, then the table again: the same picture from programs
// built the second time.
TEST_F(RenderE2e, TheGunTableAfterItsProgramsAndTheCompilerWentDrawsTheSame) {
    const std::string first = (dir / "table1.png").string(), again = (dir / "table2.png").string();
    Result r = launch("--offscreen -v --dt 0.02 --seed 1 --scene Guns --width 640 --height 360",
                      "frames 3\nscreenshot " + first + "\nscene Splash\nframes 130\nscene Guns\nframes 3\nscreenshot " + again +
                          "\nquit\n",
                      dir);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out.find("did not build"), std::string::npos) << r.out;
    const size_t splash = r.out.find("scene 'Splash' loaded");
    const size_t back = r.out.find("scene 'Guns' loaded", splash);
    ASSERT_NE(back, std::string::npos) << r.out;
    const std::vector<std::string> built = variantsBuilt(r.out, 0, splash);
    ASSERT_GT(built.size(), 1u) << r.out;
    EXPECT_NE(r.out.find(std::to_string(built.size()) + " lit variants dropped at a scene change"), std::string::npos) << r.out;
    EXPECT_TRUE(variantsBuilt(r.out, splash, back).empty()) << r.out;
    const size_t released = r.out.find("shader compiler released", splash);
    EXPECT_LT(released, back) << r.out;
    EXPECT_EQ(variantsBuilt(r.out, back), built) << r.out;

    Picture pics[2];
    ASSERT_TRUE(pics[0].load(first));
    ASSERT_TRUE(pics[1].load(again));
    ASSERT_EQ(pics[0].rgba.size(), pics[1].rgba.size());
    int differ = 0;
    for (size_t i = 0; i < pics[0].rgba.size(); ++i) differ += std::abs(int(pics[0].rgba[i]) - int(pics[1].rgba[i])) > 1;
    EXPECT_EQ(differ, 0);
    // ...and it is the table with its guns, not two equally blank pictures.
    const auto wood = pics[1].mean(0.0, 0.0, 1.0, 1.0);
    EXPECT_GT(wood[0], wood[2] + 30);
    EXPECT_GT(pics[1].count(0, 0, pics[1].width, pics[1].height,
                            [](int r, int g, int b) { return r < 90 && g < 90 && b < 100 && std::abs(r - b) < 25; }),
              1000);
}

TEST_F(RenderE2e, WithoutAnOpenGl33ContextItRetriesThenSaysWhatToTry) {
    // Mesa can be told to offer an older OpenGL, as an old driver would.
    Result r = launch("--offscreen --scene Showcase", "frames 1\n", dir, "MESA_GL_VERSION_OVERRIDE=3.1");
    EXPECT_EQ(r.code, 3) << r.out;
    EXPECT_NE(r.out.find("trying again on the Low preset"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no OpenGL 3.3 window could be opened"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Try: updating the graphics driver"), std::string::npos) << r.out;
}

TEST_F(RenderE2e, HeadlessRunsSayWhyThereIsNoScreenshot) {
    Result r = launch("--headless --scene Showcase", "screenshot " + (dir / "x.png").string() + "\n", dir);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("screenshot needs a render device"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

} // namespace
