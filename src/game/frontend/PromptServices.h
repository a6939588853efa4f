#pragma once
// The prompts' calls into the ad manager, which may be absent: whether it
// exists, and its event log. The engine owns one set; both stay empty until
// an ad manager installs them, and empty is the "no ad manager" case (no
// event, the privacy and more-games "yes" buttons do nothing).

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Rule.h"

#include <string>

class PromptServices {
public:
    using Absence = rm::RuleBase::Absence;

    static PromptServices& of(rm::Engine& engine) { return engine.owned<PromptServices>(); }

    // AdsManager.Instance exists.
    rm::Rule<bool()> adManagerExists{"prompt.adManagerExists", Absence::MayBeAbsent};
    // AdsManager.LogEvent(name).
    rm::Rule<void(const std::string&)> logEvent{"prompt.logEvent", Absence::MayBeAbsent};

    bool hasAdManager() { return adManagerExists.installed() && adManagerExists(); }
    // Logs the event when there is an ad manager to take it.
    void LogEvent(const std::string& name) {
        if (hasAdManager()) logEvent(name);
    }

    template <class F> void forEachRule(F&& f) {
        f(adManagerExists);
        f(logEvent);
    }
};
