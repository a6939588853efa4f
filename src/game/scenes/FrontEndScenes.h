#pragma once
// Registers the front end's scenes with the application — 0 "Splash" and
// 1 "Main" — and, at start-up, reads the desktop settings and applies them.

namespace rm {
class Application;
} // namespace rm

// Without the splash there is no scene 0, so a run that starts straight in
// a level (a campaign on the command line) is not replaced by the splash.
void registerFrontEndScenes(rm::Application& app, bool withSplash = true);
