/*
 * Fetches the remote configuration as JSON rows, picks the row for this game and stores its link
 * lists and version as preferences for later readers. Control runs from Connect to the fetch
 * sequence, which polls the request once a frame, then to finish, parseAnswer and applyRows. The
 * connection fields must be set through configure before Connect, as the address is built from
 * them when the fetch runs. Progress and failures are left in currentStatus, and text that may
 * carry the access word goes through scrubbed before it is logged or described.
 */
#include "game/frontend/RemoteDataConnector.h"

#include "game/frontend/MoreGame.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/web/GameConfig.h"
#include "platform/engine/core/JsonReader.h"
#include "platform/engine/web/WebSystem.h"
#include "platform/engine/web/WebUrl.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace {

// The transfer's own limit, well past any sensible maxWaitTime: the fetch gives up first.
constexpr double kTransferTimeout = 60.0;

// The first `n` comma-separated entries of a list, and at most kMaxStored bytes of them.
std::string firstEntries(const std::string& list, size_t n) {
    // The limit falls between entries: one that would end past 16 KiB is left out whole, so no
    // link is stored cut short.
    constexpr size_t kMaxStored = 16 * 1024;
    size_t end = 0, count = 0;
    for (;;) {
        // For "a,b,c" and n = 2, the first pass ends at 1 and steps to 2, the second ends at 3 and
        // steps to 4, and the third stops on the count. The trailing comma is then taken off,
        // which gives "a,b".
        const size_t comma = list.find(',', end);
        const size_t stop = comma == std::string::npos ? list.size() : comma;
        if (count == n || stop > kMaxStored) break;
        end = stop;
        ++count;
        if (comma == std::string::npos) break;
        ++end;  // past the comma, for the next search
    }
    // `end` sits past a comma unless the whole list was taken.
    if (end > 0 && end <= list.size() && end != list.size() && list[end - 1] == ',') --end;
    return list.substr(0, end);
}

// A missing key gives nullopt, which applyRows must tell apart from a key whose value is the empty
// text.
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

// The query is appended with its own question mark, so webServiceUrl must not already carry one.
// The result holds the access word; loggableAddress gives the form for logs.
std::string RemoteDataConnector::requestAddress() const {
    using rm::WebUrl;
    return webServiceUrl + "?ssid=" + WebUrl::encode(spreadsheetId) + "&sheet=" + WebUrl::encode(worksheetName) +
           "&pass=" + WebUrl::encode(password) + "&action=GetData";
}

std::string RemoteDataConnector::loggableAddress() const { return scrubbed(rm::WebUrl::redact(requestAddress())); }

std::string RemoteDataConnector::scrubbed(std::string s) const {
    // An empty word would only yield empty strings to search for.
    if (password.empty()) return s;
    return rm::WebUrl::scrub(std::move(s), spellings(password));
}

// Lists the forms in which the word can turn up in a text: plain, percent-encoded with either
// letter case, form-encoded, encoded twice and JSON-escaped.
std::vector<std::string> RemoteDataConnector::spellings(const std::string& word) {
    // The longest first: a shorter form inside a longer one would leave the rest.
    const std::string upper = rm::WebUrl::encode(word);
    std::string lower = upper, form;
    // Only the two digits after a percent sign are lowered, so %2F becomes %2f while the other
    // letters of the word keep their case.
    for (size_t i = 0; i < lower.size(); ++i)
        if (lower[i] == '%' && i + 2 < lower.size()) {
            lower[i + 1] = char(std::tolower(static_cast<unsigned char>(lower[i + 1])));
            lower[i + 2] = char(std::tolower(static_cast<unsigned char>(lower[i + 2])));
        }
    // Form encoding writes a space as a plus sign, so "a b" is also looked for as "a+b".
    for (char c : word) form += c == ' ' ? std::string("+") : rm::WebUrl::encode(std::string_view(&c, 1));
    const std::string twice = rm::WebUrl::encode(upper);
    // Replace, not throw: an access word need not be valid UTF-8.
    std::string json = nlohmann::json(word).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Takes off the quotes that dump puts around a JSON string, leaving just the escaped word.
    json = json.substr(1, json.size() - 2);
    std::vector<std::string> out = {twice, upper, lower, form, json, word};
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    // A word of plain letters looks the same in all six forms and shrinks to one entry here.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void RemoteDataConnector::Connect() {
    // A second call replaces a running fetch, so two never write the status and rows at the same
    // time.
    if (m_sequence) stopSequence(m_sequence);
    // No address configured is a build without remote configuration, not a fault.
    if (webServiceUrl.empty()) {
        currentStatus = "No remote configuration address.";
        rm::Log::debug(currentStatus);
        return;
    }
    m_sequence = startSequence(fetch());
}

// A sequence halted while waiting would not reach its own lines that clear this flag.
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
    // Waits a frame at a time, adding up frame times until the request is done or maxWaitTime is
    // reached. Without a web system there is no request, so the loop is skipped and the check
    // below reports it.
    while (request && !request->isDone()) {
        elapsed += engine().time().deltaTime();
        if (elapsed >= maxWaitTime) {
            currentStatus = "Max wait time reached, connection aborted.";
            rm::Log::debug(currentStatus);
            break;
        }
        co_await rm::nextFrame();
    }

    // Three failures meet here: no web access, a wait that ran out, and a finished request with an
    // error. After a timeout the reason stays empty, and the abort ends the transfer nobody waits
    // for any more.
    if (!request || !request->isDone() || !request->error().empty()) {
        const std::string why = !request ? "no web access" : request->isDone() ? request->error() : "";
        if (request) request->abort();
        // The error text comes from the transfer and could quote the address, so it is scrubbed
        // before it reaches the status and the log.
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
    // A summary only: the body is the service's, and may echo what we sent.
    rm::Log::debug(fmt::format("remote configuration: {} bytes after {:.2f} s (HTTP {})", answer.size(), elapsed,
                               request->status()));
    currentStatus = "Connection stablished, parsing data...";

    // The service reports a wrong password as a quoted JSON string. It is checked before parsing,
    // since otherwise it would be reported only as data that is not an array of rows.
    if (answer == "\"Incorrect Password.\"") {
        currentStatus = "Connection error: Incorrect Password.";
        rm::Log::error(currentStatus);
        return;
    }

    std::vector<Row> rows;
    std::string why;
    const bool ok = parseAnswer(answer, rows, &why);
    if (!ok) {
        currentStatus = "Data error: could not parse retrieved data as json.";
        // Where it broke, never what it said.
        rm::Log::error(currentStatus + " (remote configuration: " + why + ")");
        return;
    }
    // Rows are replaced only after the whole answer has parsed, so a bad answer leaves the earlier
    // rows and the stored preferences as they were.
    ssObjects = std::move(rows);
    currentStatus = "Data Successfully Retrieved!";
    applyRows();
}

// All or nothing: one item that is not an object empties the rows and fails the call. The reason
// names the place only, such as "$[2]: expected an object" for the third item.
bool RemoteDataConnector::parseAnswer(std::string_view answer, std::vector<Row>& rows, std::string* why) {
    rows.clear();
    nlohmann::json parsed;
    std::string error;
    if (!rm::JsonReader::parse(answer, parsed, error) || !parsed.is_array()) {
        if (why) *why = error.empty() ? "$: expected an array of rows" : error;
        return false;
    }
    for (size_t i = 0; i < parsed.size(); ++i) {
        const nlohmann::json& item = parsed[i];
        if (!item.is_object()) {
            rows.clear();
            if (why) *why = fmt::format("$[{}]: expected an object", i);
            return false;
        }
        Row row;
        // Strings are stored without their quotes and other values as their JSON text, so the
        // number 12 becomes "12" and null becomes "null".
        for (auto it = item.begin(); it != item.end(); ++it)
            row[it.key()] = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
        rows.push_back(std::move(row));
    }
    return true;
}

void RemoteDataConnector::applyRows() {
    if (ssObjects.empty()) return;
    const std::string& package = rm::GameConfig::of(engine()).packageName;
    // The first row is the fallback when no row names this game's package; with several matches
    // the first one wins.
    const Row* picked = &ssObjects[0];
    for (const Row& row : ssObjects)
        if (text(row, "bundleIdentifier") == package) {
            picked = &row;
            break;
        }
    // The three values are treated differently below. Empty text in either list leaves both stored
    // lists untouched, while a missing list passes the check and is stored as empty, replacing the
    // old one.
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
        // Only what a run will use is kept, so a long list cannot cost every later start.
        prefs->setString(MoreGame::MoreGameLink, firstEntries(links.value_or(""), MoreGame::kMaxImages));
        // Cut to the same number of entries as the links, so from a list of 20 only the first 16
        // are stored.
        prefs->setString(MoreGame::MoreGameImageLink, firstEntries(images.value_or(""), MoreGame::kMaxImages));
    }
    // Always: an empty version turns the update prompt off.
    prefs->setString(MoreGame::Version, version.value_or(""));
    prefs->save();
}

void RemoteDataConnector::describe(rm::Describer& d) const {
    d.field("webServiceUrl", scrubbed(rm::WebUrl::redact(webServiceUrl)));
    d.field("spreadsheetId", spreadsheetId);
    d.field("worksheetName", worksheetName);
    // Shows only whether a password is set, not the word itself.
    d.field("passwordSet", !password.empty());
    d.field("maxWaitTime", maxWaitTime);
    d.field("debugMode", debugMode);
    d.field("currentStatus", currentStatus);
    d.field("rows", int(ssObjects.size()));
}
