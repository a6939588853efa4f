#pragma once
// The prompts' calls into the ad manager, which may be absent: whether it
// exists, and its event log. Left empty they ask AdsManager::Instance()
// (none: no event, the privacy and more-games "yes" buttons do nothing).
// Tests install their own to watch.

#include <functional>
#include <string>

class PromptServices {
public:
    // AdsManager.Instance exists.
    static std::function<bool()> adManagerExists;
    // AdsManager.LogEvent(name).
    static std::function<void(const std::string&)> logEvent;

    static bool hasAdManager();
    // Logs the event when there is an ad manager to take it.
    static void LogEvent(const std::string& name);
    static void clear();
};
