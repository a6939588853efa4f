/*
 * Checks how GameConfig turns JSON text and environment variables into settings, and how it words
 * the single fault it returns when either is wrong. Success is an empty string; a fault begins
 * with the file or the variable it came from. Most tests start from the shipped file's text,
 * change one thing through nlohmann::json or a fake environment, and parse the result. The real
 * process environment stays out of it, because the lookup function is passed in with each call.
 * Tests that need odd files on disk build them in a temporary folder.
 */
#include "platform/engine/web/GameConfig.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/JsonReader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

namespace rm {
namespace {

// The returned lambda owns the map, so it stays valid after the caller's temporary is gone. It
// uses find() because the captured map is const inside the lambda, and because an absent name must
// give nullopt, which differs from a variable set to an empty text.
GameConfig::Environment envOf(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const std::string& name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

// Gives an empty string if the file can't be opened, and nlohmann::json::parse then throws in the
// tests that edit this text. A missing shipped file therefore shows up as an exception there, and
// as a plain fault text in ShippedFileLoads.
std::string shippedText() {
    std::ifstream in(GameConfig::defaultPath());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GameConfig, ShippedFileLoads) {
    GameConfig cfg;
    const std::string error = GameConfig::load(GameConfig::defaultPath(), cfg, envOf({}));
    ASSERT_EQ(error, "");
    EXPECT_EQ(cfg.packageName, "com.redmesa.western");
    EXPECT_EQ(cfg.version, "0.1.0");
    EXPECT_EQ(cfg.appDetailsPage().substr(0, 8), "https://");
    // Compares the tail of the page address with the package name: for a name of 19 characters,
    // the last 19 of the address. The address must be at least as long as the name, or the
    // unsigned subtraction wraps and substr() throws.
    EXPECT_EQ(cfg.appDetailsPage().substr(cfg.appDetailsPage().size() - cfg.packageName.size()), cfg.packageName);
    EXPECT_FALSE(cfg.promotionLinks.empty());
    EXPECT_FALSE(cfg.adverts.bannerId.empty());
}

TEST(GameConfig, EnvironmentOverridesEachValue) {
    GameConfig cfg;
    // One variable carries the whole promotion list, separated by commas, so the two addresses
    // below become a vector of two that replaces the file's list instead of adding to it.
    const std::string error = GameConfig::parse(shippedText(), "config.json", cfg,
                                                envOf({{"REDMESA_REMOTE_CONFIG_URL", "http://127.0.0.1:4567/exec"},
                                                       {"REDMESA_ACCESS_WORD", "w"},
                                                       {"REDMESA_PACKAGE_NAME", "com.example.other"},
                                                       {"REDMESA_ADVERTS_BANNER_ID", "b-2"},
                                                       {"REDMESA_PROMOTION_LINKS", "https://a.invalid/,https://b.invalid/"}}));
    ASSERT_EQ(error, "");
    EXPECT_EQ(cfg.remoteConfigUrl, "http://127.0.0.1:4567/exec");
    EXPECT_EQ(cfg.accessWord, "w");
    EXPECT_EQ(cfg.packageName, "com.example.other");
    EXPECT_EQ(cfg.adverts.bannerId, "b-2");
    EXPECT_EQ(cfg.promotionLinks, (std::vector<std::string>{"https://a.invalid/", "https://b.invalid/"}));
}

TEST(GameConfig, EnvironmentNames) {
    // A JSON pointer maps to a name in upper case behind a fixed prefix, with an underscore for a
    // slash and before an inner capital: /adverts/bannerId gives ADVERTS, then BANNER_ID.
    EXPECT_EQ(GameConfig::environmentName("/packageName"), "REDMESA_PACKAGE_NAME");
    EXPECT_EQ(GameConfig::environmentName("/adverts/bannerId"), "REDMESA_ADVERTS_BANNER_ID");
    EXPECT_EQ(GameConfig::environmentName("/version"), "REDMESA_VERSION");
}

// Each case breaks one thing in an otherwise valid configuration and expects the fault to point at
// exactly that place. A second rule is checked alongside: a failed parse leaves the caller's
// GameConfig as it was.
TEST(GameConfig, FirstFaultNamesFilePathAndExpectation) {
    const std::string canary = "CanaryWord-c0nf";
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        std::map<std::string, std::string> env;
        std::string fault;
    };
    // A fault in a list from the file carries the index of the bad entry, while one from the
    // environment names just the variable. With adverts replaced by a text, the fault lands on the
    // first key looked up inside it, not on /adverts itself. Some expected texts stop early
    // because they are matched as prefixes.
    const std::vector<Case> cases = {
        {"MissingKey", [](nlohmann::json& j) { j.erase("privacyPolicy"); }, {}, "cfg.json: /privacyPolicy: expected a string"},
        {"WrongType", [](nlohmann::json& j) { j["version"] = 1; }, {}, "cfg.json: /version: expected a string"},
        {"EmptyVersion", [](nlohmann::json& j) { j["version"] = ""; }, {}, "cfg.json: /version: expected a non-empty text"},
        {"NestedKey", [](nlohmann::json& j) { j["adverts"].erase("rewardedId"); }, {}, "cfg.json: /adverts/rewardedId: expected a string"},
        {"AdvertsNotObject", [](nlohmann::json& j) { j["adverts"] = "x"; }, {}, "cfg.json: /adverts/displayAppId: expected a string"},
        {"PageNotHttp", [](nlohmann::json& j) { j["developerPage"] = "file:///etc/passwd"; }, {}, "cfg.json: /developerPage: expected an http or https address"},
        {"PackageWithSlash", [](nlohmann::json& j) { j["packageName"] = "../com.x"; }, {}, "cfg.json: /packageName: expected a package name"},
        {"RemoteHttp", [](nlohmann::json& j) { j["remoteConfigUrl"] = "http://example.invalid/exec"; }, {}, "cfg.json: /remoteConfigUrl: expected empty, or an https"},
        {"PromotionNotLink", [](nlohmann::json& j) { j["promotionLinks"][1] = "ftp://x.invalid/"; }, {}, "cfg.json: /promotionLinks/1: expected an http or https address"},
        {"PromotionsMissing", [](nlohmann::json& j) { j.erase("promotionLinks"); }, {}, "cfg.json: /promotionLinks: expected an array"},
        {"BadEnvironmentValue", [](nlohmann::json&) {}, {{"REDMESA_PRIVACY_POLICY", "javascript:x"}}, "environment REDMESA_PRIVACY_POLICY: expected an http or https address"},
        {"BadEnvironmentList", [](nlohmann::json&) {}, {{"REDMESA_PROMOTION_LINKS", "https://a.invalid/,nope"}}, "environment REDMESA_PROMOTION_LINKS: expected"},
        {"RootNotObject", [](nlohmann::json& j) { j = nlohmann::json::array(); }, {}, "cfg.json: /: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json j = nlohmann::json::parse(shippedText());
        // Planted before the edit, so that the search for it in the fault below means something.
        // RootNotObject then replaces the whole document, this word included.
        j["accessWord"] = canary;
        c.edit(j);
        GameConfig cfg;
        // A marker that no case supplies as a version; finding it afterwards shows that nothing
        // was written to the output.
        cfg.version = "untouched";
        const std::string error = GameConfig::parse(j.dump(), "cfg.json", cfg, envOf(c.env));
        // rfind with position 0 is a prefix test: it gives 0 when the fault starts with the
        // expected text and npos otherwise, without searching further in.
        EXPECT_EQ(error.rfind(c.fault, 0), 0u) << error;
        EXPECT_EQ(error.find(canary), std::string::npos);
        EXPECT_EQ(cfg.version, "untouched");
    }
}

TEST(GameConfig, UnreadableFilesAreFaultsToo) {
    GameConfig cfg;
    EXPECT_EQ(GameConfig::load("/nonexistent/config.json", cfg, envOf({})).rfind("/nonexistent/config.json: cannot be read", 0), 0u);
    // Devices and FIFOs are refused without reading them.
    EXPECT_NE(GameConfig::load("/dev/zero", cfg, envOf({})).find("not a regular file"), std::string::npos);
    // The second comma is the error. The brace, key, colon and space fill columns 1 to 15, the
    // quoted word 16 to 29, a space 30 and the first comma 31, which puts it at column 32. The
    // fault may give this position but not quote the text around it.
    const std::string error = GameConfig::parse(R"({"accessWord": "CanaryWord-j" ,,})", "cfg.json", cfg, envOf({}));
    EXPECT_EQ(error.rfind("cfg.json: line 1, column 32: not valid JSON", 0), 0u) << error;
    EXPECT_EQ(error.find("CanaryWord"), std::string::npos);
}

// Whatever stands where the configuration should be: one fault naming the
// file and what was wrong, never a hang, a crash or an endless read.
TEST(GameConfig, HostileFilesAreFaultsNotHangs) {
    namespace fs = std::filesystem;
    // The process id keeps test programs running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("redmesa-config-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* says;
    };
    // Opening a FIFO for reading blocks until a writer appears, and /dev/zero has no end, so both
    // must be turned away by file type, judged on the symlink's target. The oversized file is
    // created empty by the ofstream and then stretched to one byte over the cap, with no data
    // written. In the nested file 32 brackets are within the limit and the 33rd is over it, hence
    // column 33.
    const std::vector<Case> cases = {
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "not a regular file"},
        {"a symlink to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
        {"a folder", [](const std::string& p) { fs::create_directory(p); }, "not a regular file"},
        {"larger than the cap", [](const std::string& p) { fs::resize_file((std::ofstream(p), p), JsonReader::kDefaultMaxBytes + 1); },
         "larger than"},
        {"nested 100,000 deep", [](const std::string& p) { std::ofstream(p) << std::string(100000, '[') << std::string(100000, ']'); },
         "line 1, column 33: JSON nested deeper than 32 levels"},
        {"an array", [](const std::string& p) { std::ofstream(p) << "[1, 2]"; }, "/: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / "config.json").string();
        std::error_code ec;
        // The previous case may have left a FIFO, a link or a folder under the same name, and the
        // makers expect a free path. remove_all deletes a link itself, not its target, and the
        // error code keeps a failed removal from throwing.
        fs::remove_all(path, ec);
        c.make(path);
        GameConfig cfg;
        const std::string error = GameConfig::load(path, cfg, envOf({}));
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    fs::remove_all(dir);
}

// Installed settings belong to one engine: the second engine, alive at the same time, still
// reports the default package name.
TEST(GameConfig, AnEngineRunsWithWhatWasInstalledInItElseTheDefaults) {
    Engine engine, other;
    GameConfig mine;
    mine.packageName = "com.example.mine";
    GameConfig::install(engine, mine);
    EXPECT_EQ(GameConfig::of(engine).packageName, "com.example.mine");
    EXPECT_EQ(GameConfig::of(other).packageName, "com.redmesa.western");
}

} // namespace
} // namespace rm

namespace rm {
namespace {

// The advert simulation's knobs: optional in the file, each overridable,
// range-checked wherever they come from.
TEST(GameConfig, AdvertSimulationReadsNumbersAndOutcomeFromFileOrEnvironment) {
    GameConfig cfg;
    ASSERT_EQ(GameConfig::parse(shippedText(), "config.json", cfg,
                                envOf({{"REDMESA_ADVERTS_FILL_RATE", "0.25"}, {"REDMESA_ADVERTS_OUTCOME", "skip"}})),
              "");
    EXPECT_DOUBLE_EQ(cfg.adverts.fillRate, 0.25);
    EXPECT_EQ(cfg.adverts.outcome, "skip");
    // Neither variable mentions the latency, so overriding two knobs must leave the third at its
    // usual value.
    EXPECT_DOUBLE_EQ(cfg.adverts.loadLatency, 1.0);

    nlohmann::json bare = nlohmann::json::parse(shippedText());
    // The same cfg still holds 0.25 and "skip" from the parse above. Getting 1.0 and "watch" shows
    // that absent keys are reset to their defaults and don't keep what the object held before.
    bare["adverts"].erase("fillRate");
    bare["adverts"].erase("outcome");
    ASSERT_EQ(GameConfig::parse(bare.dump(), "config.json", cfg, envOf({})), "");
    EXPECT_DOUBLE_EQ(cfg.adverts.fillRate, 1.0) << "absent: every load fills";
    EXPECT_EQ(cfg.adverts.outcome, "watch");

    struct Bad {
        std::map<std::string, std::string> env;
        const char* fault;
    };
    // Three ways to be wrong: a number outside its range (1.5 where 1 is the top), a text that is
    // no number, and a word outside the allowed set.
    for (const Bad& b : {Bad{{{"REDMESA_ADVERTS_FILL_RATE", "1.5"}}, "environment REDMESA_ADVERTS_FILL_RATE: expected a number from 0 to 1"},
                         Bad{{{"REDMESA_ADVERTS_LOAD_LATENCY", "soon"}}, "environment REDMESA_ADVERTS_LOAD_LATENCY: expected a number"},
                         Bad{{{"REDMESA_ADVERTS_OUTCOME", "maybe"}}, "environment REDMESA_ADVERTS_OUTCOME: expected one of"}}) {
        const std::string fault = GameConfig::parse(shippedText(), "config.json", cfg, envOf(b.env));
        EXPECT_EQ(fault.rfind(b.fault, 0), 0u) << fault;
    }
    nlohmann::json wrong = nlohmann::json::parse(shippedText());
    // The same number rule applied to the file: a JSON string is refused, and the fault gives the
    // path inside the file instead of a variable name.
    wrong["adverts"]["showFailureRate"] = "half";
    EXPECT_EQ(GameConfig::parse(wrong.dump(), "config.json", cfg, envOf({})).rfind("config.json: /adverts/showFailureRate: expected a number", 0), 0u);
}

} // namespace
} // namespace rm
