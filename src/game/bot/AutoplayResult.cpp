/*
 * Turns a level's outcome into one printable line and sorts game-over messages into short cause
 * words.
 */
#include "game/bot/AutoplayResult.h"

#include <fmt/format.h>

std::string AutoplayResult::line() const {
    return fmt::format("autoplay: {} cause={} campaign={} level={} time={}s stars={} headshots={} cash=+{} total={}",
                       won ? "won" : "lost", cause, campaign, level, seconds, stars, headshots, cash, totalCash);
}

std::string AutoplayResult::causeOf(const std::string& message) {
    if (message == "You Need To Be More Fast") return "time";
    if (message == "Dont kill your own brothers") return "civilian";
    if (message.rfind("Be Quick, Save", 0) == 0) return "hostage";
    if (message == "you fell from Train") return "fell";
    // Both parts must match: a message that starts with "Take " but lacks "Headshot" falls through
    // to "died".
    if (message.rfind("Take ", 0) == 0 && message.find("Headshot") != std::string::npos) return "headshots";
    return "died";
}
