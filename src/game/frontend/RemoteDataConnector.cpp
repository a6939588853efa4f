#include "game/frontend/RemoteDataConnector.h"

#include "game/frontend/MoreGame.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/web/GameConfig.h"
#include "platform/engine/web/JsonReader.h"
#include "platform/engine/web/WebSystem.h"
#include "platform/engine/web/WebUrl.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <optional>

namespace {

// The transfer's own limit, well past any sensible maxWaitTime: the fetch gives up first.
constexpr double kTransferTimeout = 60.0;

std::optional<std::string> text(const RemoteDataConnector::Row& row, const std::string& key) {
    auto it = row.find(key);
    if (it == row.end()) return std::nullopt;
    return it->second;
}

} // namespace

void RemoteDataConnector::configure(const rm::GameConfig& config) {
    webServiceUrl = config.remoteConfigUrl;
    spreadsheetId = config.spreadsheetId;
    worksheetName = config.sheetName;
    password = config.accessWord;
}

std::string RemoteDataConnector::requestAddress() const {
    using rm::WebUrl;
    return webServiceUrl + "?ssid=" + WebUrl::encode(spreadsheetId) + "&sheet=" + WebUrl::encode(worksheetName) +
           "&pass=" + WebUrl::encode(password) + "&action=GetData";
}

std::string RemoteDataConnector::loggableAddress() const { return scrubbed(rm::WebUrl::redact(requestAddress())); }

std::string RemoteDataConnector::scrubbed(std::string s) const {
    if (password.empty()) return s;
    return rm::WebUrl::scrub(std::move(s), {password, rm::WebUrl::encode(password)});
}

void RemoteDataConnector::Connect() {
    if (m_sequence) stopSequence(m_sequence);
    // No address configured is a build without remote configuration, not a fault.
    if (webServiceUrl.empty()) {
        currentStatus = "No remote configuration address.";
        rm::Log::debug(currentStatus);
        return;
    }
    m_sequence = startSequence(fetch());
}

void RemoteDataConnector::onDisable() { m_connecting = false; }

rm::Sequence RemoteDataConnector::fetch() {
    m_connecting = true;
    const std::string address = requestAddress();
    if (debugMode) rm::Log::debug("Connecting to webservice on " + loggableAddress());

    rm::WebSystem* web = engine().service<rm::WebSystem>();
    std::shared_ptr<rm::WebRequest> request;
    if (web) {
        rm::WebOptions options;
        options.timeoutSeconds = kTransferTimeout;
        request = web->getText(address, options);
    }
    currentStatus = "Stablishing Connection... ";

    float elapsed = 0.0f;
    while (request && !request->isDone()) {
        elapsed += engine().time().deltaTime();
        if (elapsed >= maxWaitTime) {
            currentStatus = "Max wait time reached, connection aborted.";
            rm::Log::debug(currentStatus);
            break;
        }
        co_await rm::nextFrame();
    }

    if (!request || !request->isDone() || !request->error().empty()) {
        const std::string why = !request ? "no web access" : request->isDone() ? request->error() : "";
        if (request) request->abort();
        currentStatus = scrubbed(fmt::format("Connection error after{}seconds: {}", elapsed, why));
        rm::Log::error(currentStatus);
        m_connecting = false;
        co_return;
    }
    finish(request, elapsed);
    m_connecting = false;
}

void RemoteDataConnector::finish(const std::shared_ptr<rm::WebRequest>& request, float elapsed) {
    const std::string& answer = request->text();
    rm::Log::debug(scrubbed(fmt::format("{} : {}", elapsed, answer)));
    currentStatus = "Connection stablished, parsing data...";

    if (answer == "\"Incorrect Password.\"") {
        currentStatus = "Connection error: Incorrect Password.";
        rm::Log::error(currentStatus);
        return;
    }

    nlohmann::json parsed;
    std::string error;
    bool ok = rm::JsonReader::parse(answer, parsed, error) && parsed.is_array();
    std::vector<Row> rows;
    if (ok) {
        for (const nlohmann::json& item : parsed) {
            if (!item.is_object()) {
                ok = false;
                break;
            }
            Row row;
            for (auto it = item.begin(); it != item.end(); ++it)
                row[it.key()] = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
            rows.push_back(std::move(row));
        }
    }
    if (!ok) {
        currentStatus = "Data error: could not parse retrieved data as json.";
        rm::Log::error(currentStatus);
        return;
    }
    ssObjects = std::move(rows);
    currentStatus = "Data Successfully Retrieved!";
    applyRows();
}

void RemoteDataConnector::applyRows() {
    if (ssObjects.empty()) return;
    const std::string& package = rm::GameConfig::active().packageName;
    const Row* picked = &ssObjects[0];
    for (const Row& row : ssObjects)
        if (text(row, "bundleIdentifier") == package) {
            picked = &row;
            break;
        }
    const std::optional<std::string> links = text(*picked, "MoreGamesLink");
    const std::optional<std::string> images = text(*picked, "moreGamesImageLink");
    const std::optional<std::string> version = text(*picked, "Version");

    rm::PrefStore* prefs = rm::PrefStore::active();
    if (!prefs) {
        rm::Log::once(rm::LogLevel::Warning, "remote-no-store", "no preference store: the remote configuration is not kept");
        return;
    }
    // A missing value is no value, and so not "the empty text".
    if (links != std::optional<std::string>("") && images != std::optional<std::string>("")) {
        prefs->setString(MoreGame::MoreGameLink, links.value_or(""));
        prefs->setString(MoreGame::MoreGameImageLink, images.value_or(""));
    }
    // Always: an empty version turns the update prompt off.
    prefs->setString(MoreGame::Version, version.value_or(""));
    prefs->save();
}

void RemoteDataConnector::describe(rm::Describer& d) const {
    d.field("webServiceUrl", scrubbed(rm::WebUrl::redact(webServiceUrl)));
    d.field("spreadsheetId", spreadsheetId);
    d.field("worksheetName", worksheetName);
    d.field("passwordSet", !password.empty());
    d.field("maxWaitTime", maxWaitTime);
    d.field("debugMode", debugMode);
    d.field("currentStatus", currentStatus);
    d.field("rows", int(ssObjects.size()));
}
