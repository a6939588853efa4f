/*
 * Turns the run's advert settings into a live AdsSystem and lets scripts steer it. Two callbacks
 * share the caller's holder by reference: the start-up one fills it, and the command reads it each
 * time it runs.
 */
#include "game/ads/Adverts.h"
#include "platform/ads/AdsSystem.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/web/GameConfig.h"

rm::AdSimulation Adverts::simulation(const rm::AdvertIds& ids, uint64_t seed) {
    rm::AdSimulation sim;
    sim.fillRate = ids.fillRate;
    sim.initLatency = ids.initLatency;
    sim.loadLatency = ids.loadLatency;
    sim.loadFailureRate = ids.loadFailureRate;
    sim.showFailureRate = ids.showFailureRate;
    // Text that does not parse becomes Watch, whatever the failed parse left in the field.
    if (!rm::parseAdOutcome(ids.outcome, sim.outcome)) sim.outcome = rm::AdOutcome::Watch;
    sim.seed = seed;
    return sim;
}

std::vector<rm::HouseAd> Adverts::houseAdverts() {
    return {
        {rm::HouseAdKind::Range, "The Shooting Range", "Every gun in the territory, free to try. Open every day."},
        {rm::HouseAdKind::Campaign, "Ride With The Gangster", "A whole campaign on the wrong side of the law. Saddle up."},
        {rm::HouseAdKind::ShopGun, "New At The Gun Shop", "The Trench Gun: six shells of pure argument."},
    };
}

void Adverts::install(rm::Application& app, std::unique_ptr<rm::AdsSystem>& holder) {
    app.addStartup([&holder](rm::Application& a) {
        // Settings and seed are read when start-up runs, not when install is called.
        holder = std::make_unique<rm::AdsSystem>(a.engine(), simulation(rm::GameConfig::of(a.engine()).adverts, a.options().seed));
        holder->stage().setCreatives(houseAdverts());
    });
    app.commands().add("ad", "ad watch|complete|skip|fail",
                       [&holder](rm::ScriptContext&, const rm::ScriptCommands::Args& args) -> std::string {
                           rm::AdOutcome o{};
                           // The count is tested first, so a bare "ad" gets the usage text without
                           // args[0] being read.
                           if (args.size() != 1 || !rm::parseAdOutcome(args[0], o))
                               return "ad expects one of watch, complete, skip, fail";
                           // The command is registered apart from the start-up step, so the holder
                           // can still be empty here, or already reset.
                           if (!holder) return "no advert networks in this run";
                           holder->stage().setOutcome(o);
                           return {};
                       });
}
