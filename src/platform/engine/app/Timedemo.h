#pragma once
// `redmesa --offscreen --timedemo`: flies the main camera on a fixed path
// through the scene (a walk down the middle of everything drawn, then an
// orbit above it), times each frame with a glFinish after the swap, and in
// the same run times three bare loops at the same size: clear and present,
// 7,000 lit triangles in one call through the game's device, and the same
// triangles through a bare GL loop (one buffer, one call, plain diffuse,
// depth test, back-face culling). Prints the medians, the 95th and 99th
// percentiles, draw calls per frame and the ratios.

#include <string>
#include <vector>

namespace rm {

class Application;
class RenderSystem;
class Window;

class Timedemo {
public:
    struct Figures {
        double median = 0, p95 = 0, p99 = 0, mean = 0;
        size_t frames = 0;
    };
    // Percentiles of frame times in milliseconds (nearest rank).
    static Figures summarize(std::vector<double> ms);

    Timedemo(Application& app, RenderSystem& render, Window& window);
    // Runs and prints the report; the exit code.
    int run(int frames);

private:
    Application& m_app;
    RenderSystem& m_render;
    Window& m_window;
};

} // namespace rm
