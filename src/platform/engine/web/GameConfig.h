#pragma once
// The configuration values the game leaves to us: who we are (package name,
// version), the pages we open, the remote configuration service and the
// advert ids. Read from data/config.json; each value may be overridden from
// the environment as REDMESA_<KEY>, the key in upper case with its words
// split by '_' (packageName: REDMESA_PACKAGE_NAME, adverts.bannerId:
// REDMESA_ADVERTS_BANNER_ID, a list as comma-separated text), which is how
// tests point the game at servers on this machine.
//
// load() validates everything and reports the first fault with the file (or
// variable), the JSON path and what was expected; it never quotes a value,
// so the access word cannot reach a log through it. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

class Engine;

struct AdvertIds {
    std::string displayAppId;
    std::string bannerId;
    std::string interstitialId;
    std::string rewardedId;
    std::string videoGameId;
    std::string videoInterstitialPlacement;
    std::string videoRewardedPlacement;
    std::string testDeviceId;
    std::string requestKeyword;
    std::string rewardedInterstitialId;
    // The simulated networks (numbers optional in the file; rates 0..1,
    // latencies in seconds): what makes every advert path reachable.
    double fillRate = 1.0;
    double initLatency = 0.5;
    double loadLatency = 1.0;
    double loadFailureRate = 0.0;
    double showFailureRate = 0.0;
    std::string outcome = "watch";  // watch, complete, skip or fail
};

struct GameConfig {
    std::string packageName = "com.redmesa.western";
    std::string version = "0.1.0";
    std::string storeAppDetailsPrefix;  // followed by the package name
    std::string developerPage;
    std::string privacyPolicy;
    std::vector<std::string> promotionLinks;
    std::string remoteConfigUrl;  // empty: no remote configuration
    std::string spreadsheetId;
    std::string sheetName;
    std::string accessWord;  // secret: never logged, dumped or quoted
    AdvertIds adverts;

    // The store's app-details page of a package (ours by default).
    std::string appDetailsPage() const { return storeAppDetailsPrefix + packageName; }
    std::string appDetailsPage(std::string_view package) const { return storeAppDetailsPrefix + std::string(package); }

    using Environment = std::function<std::optional<std::string>(const std::string& name)>;
    // The process environment.
    static std::optional<std::string> processEnvironment(const std::string& name);

    // Empty on success (out filled), else the first fault; out is untouched then.
    static std::string load(const std::string& path, GameConfig& out, const Environment& env = processEnvironment);
    static std::string parse(std::string_view text, const std::string& fileName, GameConfig& out,
                             const Environment& env = processEnvironment);
    // $REDMESA_DATA_DIR/config.json, else data/config.json.
    static std::string defaultPath();
    // The environment variable that overrides a key path ("adverts/bannerId").
    static std::string environmentName(std::string_view keyPath);

    // The configuration an engine runs with, read by the game's components:
    // the defaults until the app (or a test) installs one in that engine.
    static const GameConfig& of(Engine& engine);
    static void install(Engine& engine, GameConfig config);
};

} // namespace rm
