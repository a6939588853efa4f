#pragma once
// Brings the simulated advert networks into a run of the game: at start-up
// it creates the AdsSystem from the advert settings of the configuration
// (and the environment), gives it the game's house adverts, and adds the
// script command `ad watch|complete|skip|fail`, which sets how the adverts
// asked for after it end.

#include "platform/ads/AdTypes.h"

#include <memory>
#include <vector>

namespace rm {
class AdsSystem;
class Application;
struct AdvertIds;
} // namespace rm

class Adverts {
public:
    // `holder` must outlive the run; it is filled at start-up and must be
    // reset only after the scenes are gone or with the application.
    static void install(rm::Application& app, std::unique_ptr<rm::AdsSystem>& holder);
    static rm::AdSimulation simulation(const rm::AdvertIds& ids, uint64_t seed);
    // What the house adverts show: the range, the other campaign, a gun in the shop.
    static std::vector<rm::HouseAd> houseAdverts();
};
