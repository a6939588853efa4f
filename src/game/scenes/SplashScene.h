#pragma once
// Scene 0, "Splash": the title card with the advertising-consent question
// on the first start. It brings up what lives for the whole run: the ad
// manager (which moves on to the main menu once consent is settled), the
// house adverts' views, and the popup service with its "complete" and
// "fail" popups.

namespace rm {
class Scene;
class SceneBuild;
} // namespace rm

class SplashScene {
public:
    static constexpr int kIndex = 0;
    static constexpr const char* kName = "Splash";
    static void build(rm::SceneBuild& build);
    // The run's popups ("complete", "fail"); the gameplay scene makes them
    // too when a run starts straight in a level, past the splash.
    static void buildPopupService(rm::Scene& scene);
};
