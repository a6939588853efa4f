#pragma once
// The small value types both advert SDKs share: errors, requests, rewards,
// what a house advert shows, and the knobs of the simulation.
//
// No advert network serves the Linux desktop, so both SDKs are simulated:
// they "load" the game's own house adverts after a latency, with a fill
// rate, and show them through the AdPresenter the game installs. Every
// path (no fill, load and show failures, skipped videos) can be produced on
// purpose through AdSimulation.

#include <cstdint>
#include <string>
#include <vector>

namespace rm {

enum class AdError { None, NoFill, Network, Internal, NotReady, InvalidRequest };
const char* adErrorName(AdError e);

// The display SDK's request: one keyword string is all the game sends.
struct AdRequest {
    std::vector<std::string> keywords;
};

// Request configuration of the display SDK.
enum class ChildDirectedTreatment { Unspecified, True, False };
struct RequestConfiguration {
    ChildDirectedTreatment childDirected = ChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
};
// The display SDK's stand-in for "every simulator is a test device".
inline constexpr const char* kSimulatorDeviceId = "SIMULATOR";

struct AdReward {
    std::string type = "coins";
    double amount = 1.0;
};

enum class AdPosition { Bottom, Top };

// What a house advert shows: the range, the other campaign, a gun in the shop.
enum class HouseAdKind { Range, Campaign, ShopGun };
struct HouseAd {
    HouseAdKind kind = HouseAdKind::Range;
    std::string headline;
    std::string body;
};

// How the adverts that follow end. Watch leaves it to the player (and the
// advert's own clock); the others force the ending, for scripted runs.
enum class AdOutcome { Watch, Complete, Skip, Fail };
const char* adOutcomeName(AdOutcome o);
// "watch", "complete", "skip", "fail"; false for anything else.
bool parseAdOutcome(const std::string& text, AdOutcome& out);

// The simulated networks. Latencies in seconds of real (unscaled) time;
// rates 0..1. Draws come from a generator of the networks' own, so adverts
// never disturb the game's seeded random numbers.
struct AdSimulation {
    double initLatency = 0.5;
    double loadLatency = 1.0;
    double fillRate = 1.0;         // share of loads that get an advert
    double loadFailureRate = 0.0;  // share of loads that fail outright (network error)
    double showFailureRate = 0.0;  // share of shows that fail
    AdOutcome outcome = AdOutcome::Watch;
    uint64_t seed = 1;
};

// House advert timings.
inline constexpr double kInterstitialClosableAfter = 2.0;
inline constexpr double kInterstitialLength = 6.0;  // a house interstitial then closes itself
inline constexpr double kRewardedVideoLength = 5.0;

} // namespace rm
