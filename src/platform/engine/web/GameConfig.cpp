/*
 * Turns JSON text and environment overrides into a GameConfig, driven by tables that pair a JSON
 * path with its check and an accessor for the member it fills. load() reads the file and gives its
 * text to parse(), which goes through the required strings, the optional strings, the numbers and
 * then the promotion links, stopping at the first fault. Values gather in a local config that is
 * moved to the caller at the very end. install() puts a finished config in an engine, where of()
 * finds it.
 */
#include "platform/engine/web/GameConfig.h"

#include "platform/engine/core/BoundedFile.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/web/InstalledApps.h"
#include "platform/engine/core/JsonReader.h"
#include "platform/engine/web/WebUrl.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>

namespace rm {
namespace {

enum class Rule { Text, NonEmpty, PackageName, Page, PagePrefix, FetchableOrEmpty };

// One row of the string tables. The accessor is a lambda without captures, so it fits a plain
// function pointer and can reach nested members such as those of adverts.
struct StringField {
    const char* path;  // JSON pointer below the root
    Rule rule;
    std::string& (*at)(GameConfig&);
};

#define RM_FIELD(path, rule, member) StringField{path, rule, [](GameConfig& c) -> std::string& { return c.member; }}
// Order matters: /packageName must precede /storeAppDetailsPrefix, whose rule joins the prefix to
// the package name already stored. Each path here must hold a string in the file, even when the
// environment overrides it.
const StringField kFields[] = {
    RM_FIELD("/packageName", Rule::PackageName, packageName),
    RM_FIELD("/version", Rule::NonEmpty, version),
    RM_FIELD("/storeAppDetailsPrefix", Rule::PagePrefix, storeAppDetailsPrefix),
    RM_FIELD("/developerPage", Rule::Page, developerPage),
    RM_FIELD("/privacyPolicy", Rule::Page, privacyPolicy),
    RM_FIELD("/remoteConfigUrl", Rule::FetchableOrEmpty, remoteConfigUrl),
    RM_FIELD("/spreadsheetId", Rule::Text, spreadsheetId),
    RM_FIELD("/sheetName", Rule::Text, sheetName),
    RM_FIELD("/accessWord", Rule::Text, accessWord),
    RM_FIELD("/adverts/displayAppId", Rule::Text, adverts.displayAppId),
    RM_FIELD("/adverts/bannerId", Rule::Text, adverts.bannerId),
    RM_FIELD("/adverts/interstitialId", Rule::Text, adverts.interstitialId),
    RM_FIELD("/adverts/rewardedId", Rule::Text, adverts.rewardedId),
    RM_FIELD("/adverts/videoGameId", Rule::Text, adverts.videoGameId),
    RM_FIELD("/adverts/videoInterstitialPlacement", Rule::Text, adverts.videoInterstitialPlacement),
    RM_FIELD("/adverts/videoRewardedPlacement", Rule::Text, adverts.videoRewardedPlacement),
    RM_FIELD("/adverts/testDeviceId", Rule::Text, adverts.testDeviceId),
    RM_FIELD("/adverts/requestKeyword", Rule::Text, adverts.requestKeyword),
};
#undef RM_FIELD

// Optional numbers of the advert simulation, each in [0, max].
struct NumberField {
    const char* path;
    double max;
    double& (*at)(GameConfig&);
};
#define RM_NUMBER(path, max, member) NumberField{path, max, [](GameConfig& c) -> double& { return c.member; }}
// A number absent from both file and environment keeps the default from the struct. The fault text
// prints max through int, so a limit with a fraction would be shown cut short.
const NumberField kNumbers[] = {
    RM_NUMBER("/adverts/fillRate", 1.0, adverts.fillRate),
    RM_NUMBER("/adverts/initLatency", 600.0, adverts.initLatency),
    RM_NUMBER("/adverts/loadLatency", 600.0, adverts.loadLatency),
    RM_NUMBER("/adverts/loadFailureRate", 1.0, adverts.loadFailureRate),
    RM_NUMBER("/adverts/showFailureRate", 1.0, adverts.showFailureRate),
};
#undef RM_NUMBER
// Optional texts of the advert simulation.
const StringField kOptionalTexts[] = {
    StringField{"/adverts/rewardedInterstitialId", Rule::Text, [](GameConfig& c) -> std::string& { return c.adverts.rewardedInterstitialId; }},
    StringField{"/adverts/outcome", Rule::Text, [](GameConfig& c) -> std::string& { return c.adverts.outcome; }},
};

bool hasControlChars(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

// What the value breaks, or empty. `cfg` holds the values checked so far.
std::string violation(Rule rule, const std::string& v, const GameConfig& cfg) {
    switch (rule) {
    case Rule::Text:
        return {};
    case Rule::NonEmpty:
        return v.empty() || hasControlChars(v) ? "a non-empty text" : "";
    case Rule::PackageName: {
        bool ok = InstalledApps::isValidPackageName(v);
        // The shared check still lets through spaces and most punctuation; this loop narrows the
        // name to the characters listed in the message.
        for (unsigned char c : v) ok = ok && (std::isalnum(c) || c == '.' || c == '_' || c == '-');
        return ok ? "" : "a package name (letters, digits, '.', '_', '-'; no '..')";
    }
    case Rule::Page:
        return WebUrl::isBrowsable(v) ? "" : "an http or https address";
    case Rule::PagePrefix:
        // The prefix is judged as it will be used, with the package name appended, and not on its
        // own.
        return WebUrl::isBrowsable(v + cfg.packageName) ? "" : "an http or https address that the package name completes";
    case Rule::FetchableOrEmpty:
        return v.empty() || WebUrl::checkFetchable(v).empty() ? "" : "empty, or an https address (http only to this machine)";
    }
    return {};
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and a trailing comma adds an empty last
// piece. A stray comma therefore reaches the address check instead of vanishing. Empty text gives
// an empty list.
std::vector<std::string> splitCommas(const std::string& s) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    size_t start = 0;
    for (;;) {
        const size_t comma = s.find(',', start);
        out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

} // namespace

// A variable that is set but empty gives an empty string, not nullopt, so it still counts as an
// override.
std::optional<std::string> GameConfig::processEnvironment(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    if (!v) return std::nullopt;
    return std::string(v);
}

// A '/' or a capital starts a new word: "/adverts/bannerId" gives REDMESA_ADVERTS_BANNER_ID. The
// leading slash is optional because wordStart begins true. Each capital splits, so a key like
// "pageURL" would end in PAGE_U_R_L.
std::string GameConfig::environmentName(std::string_view keyPath) {
    std::string out = "REDMESA";
    bool wordStart = true;
    for (char c : keyPath) {
        if (c == '/') {
            wordStart = true;
            continue;
        }
        if (wordStart || std::isupper(static_cast<unsigned char>(c))) out += '_';
        wordStart = false;
        out += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string GameConfig::defaultPath() {
    // An empty variable counts as unset here, unlike in the value overrides.
    if (const char* dir = std::getenv("REDMESA_DATA_DIR"); dir && *dir) return std::string(dir) + "/config.json";
    return "data/config.json";
}

std::string GameConfig::load(const std::string& path, GameConfig& out, const Environment& env) {
    std::string text;
    if (int r = BoundedFile::read(path, text, JsonReader::kDefaultMaxBytes))
        return path + ": cannot be read (" + BoundedFile::describe(r, JsonReader::kDefaultMaxBytes) + ")";
    return parse(text, path, out, env);
}

std::string GameConfig::parse(std::string_view text, const std::string& fileName, GameConfig& out, const Environment& env) {
    using nlohmann::json;
    json root;
    std::string error;
    if (!JsonReader::parse(text, root, error)) return fileName + ": " + error;
    if (!root.is_object()) return fileName + ": /: expected an object";

    GameConfig cfg;
    for (const StringField& f : kFields) {
        const json::json_pointer ptr(f.path);
        // The contains() test comes first because at() throws on a missing path.
        const json* node = root.contains(ptr) ? &root.at(ptr) : nullptr;
        if (!node || !node->is_string()) return fileName + ": " + f.path + ": expected a string";
        std::string value = node->get<std::string>();
        // Names the source of the value in force, so a fault in an override points at the variable
        // and not at the file.
        std::string place = fileName + ": " + f.path;
        const std::string var = environmentName(f.path);
        if (env)
            if (std::optional<std::string> v = env(var)) {
                value = std::move(*v);
                place = "environment " + var;
            }
        // The check comes after the override, so a string in the file that breaks its rule does no
        // harm when the environment replaces it with a good one.
        if (std::string want = violation(f.rule, value, cfg); !want.empty()) return place + ": expected " + want;
        f.at(cfg) = std::move(value);
    }

    for (const StringField& f : kOptionalTexts) {
        const json::json_pointer ptr(f.path);
        std::string place = fileName + ": " + f.path;
        if (root.contains(ptr)) {
            if (!root.at(ptr).is_string()) return place + ": expected a string";
            f.at(cfg) = root.at(ptr).get<std::string>();
        }
        const std::string var = environmentName(f.path);
        if (env)
            if (std::optional<std::string> v = env(var)) {
                f.at(cfg) = *v;
                place = "environment " + var;
            }
        // Runs whatever the source of the value; when neither file nor environment gives one, the
        // default "watch" passes.
        if (std::string(f.path) == "/adverts/outcome") {
            const std::string& o = f.at(cfg);
            if (o != "watch" && o != "complete" && o != "skip" && o != "fail")
                return place + ": expected one of watch, complete, skip, fail";
        }
    }
    for (const NumberField& f : kNumbers) {
        const json::json_pointer ptr(f.path);
        std::string place = fileName + ": " + f.path;
        double value = f.at(cfg);
        bool ok = true;
        if (root.contains(ptr)) {
            ok = root.at(ptr).is_number();
            if (ok) value = root.at(ptr).get<double>();
        }
        const std::string var = environmentName(f.path);
        // A file value of the wrong type has already cleared ok, so the environment is not
        // consulted and cannot rescue it.
        if (ok && env)
            if (std::optional<std::string> v = env(var)) {
                place = "environment " + var;
                char* end = nullptr;
                value = std::strtod(v->c_str(), &end);
                // The whole text must be a number: "0.5x" stops at the 'x' and is refused. An
                // empty text needs its own test, since parsing nothing also leaves end at the
                // terminator.
                ok = !v->empty() && end && *end == '\0';
            }
        // Negating the range test also refuses NaN, which strtod accepts as text: comparisons with
        // NaN are false, so "value < 0 || value > max" would let it pass.
        if (!ok || !(value >= 0.0 && value <= f.max))
            return place + ": expected a number from 0 to " + std::to_string(int(f.max));
        f.at(cfg) = value;
    }

    const char* listPath = "/promotionLinks";
    const json::json_pointer listPtr(listPath);
    if (!root.contains(listPtr) || !root.at(listPtr).is_array()) return fileName + ": " + listPath + ": expected an array of addresses";
    const json& list = root.at(listPtr);
    for (size_t i = 0; i < list.size(); ++i) {
        // The index goes into the path, so a bad third link is reported at /promotionLinks/2.
        if (!list[i].is_string() || !WebUrl::isBrowsable(list[i].get<std::string>()))
            return fileName + ": " + listPath + "/" + std::to_string(i) + ": expected an http or https address";
        cfg.promotionLinks.push_back(list[i].get<std::string>());
    }
    const std::string listVar = environmentName(listPath);
    if (env)
        if (std::optional<std::string> v = env(listVar)) {
            // The override replaces the file's list instead of adding to it, and an empty variable
            // clears it. The file's own list must still be valid, as it was checked above.
            cfg.promotionLinks = splitCommas(*v);
            for (const std::string& link : cfg.promotionLinks)
                if (!WebUrl::isBrowsable(link)) return "environment " + listVar + ": expected comma-separated http or https addresses";
        }

    // Reached only when every check has passed, which is what keeps the caller's config untouched
    // after a fault.
    out = std::move(cfg);
    return {};
}

const GameConfig& GameConfig::of(Engine& engine) { return engine.owned<GameConfig>(); }

void GameConfig::install(Engine& engine, GameConfig config) { engine.owned<GameConfig>() = std::move(config); }

} // namespace rm
