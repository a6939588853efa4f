#pragma once
// Registers the front end's scenes with the application — 0 "Splash" and
// 1 "Main" — and, at start-up, reads the desktop settings and applies them.

namespace rm {
class Application;
} // namespace rm

void registerFrontEndScenes(rm::Application& app);
