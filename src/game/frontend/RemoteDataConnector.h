#pragma once
// The remote configuration fetch: one GET to the spreadsheet web service,
// waited for frame by frame up to `maxWaitTime` seconds of game time, then
// the row for our package (else row 0) is stored: the more-games links,
// their image links and the published version. Any failure (time-out,
// transport error, wrong access word, unreadable answer) leaves the stored
// configuration as it was; it shows only in `currentStatus` and the log.
//
// The access word is sent, never shown: the debug line prints the address
// with it hidden, error lines are scrubbed of it in every spelling it may
// take on the way (raw, percent-encoded in either case, form-encoded,
// encoded twice, JSON-escaped), the answer is logged only as a summary, and
// describe() only says whether one is set. The values in the address are
// percent-encoded, so no value can add parameters of its own.

#include "platform/engine/core/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rm {
struct GameConfig;
class WebRequest;
} // namespace rm

class RemoteDataConnector : public rm::Component {
public:
    // One row of the answer: its keys, string values as they are, other values as JSON text.
    using Row = std::map<std::string, std::string>;

    std::string webServiceUrl;
    std::string spreadsheetId;
    std::string worksheetName;
    std::string password;
    float maxWaitTime = 10.0f;
    bool debugMode = false;
    std::string currentStatus = "Offline";
    std::vector<Row> ssObjects;

    // The service, sheet and access word of the game's configuration.
    void configure(const rm::GameConfig& config);

    void Connect();
    // The upload stays switched off.
    void SaveDataOnTheCloud() {}
    void SaveDataOnTheCloud(const std::string& ballName, float collisionMagnitude) {}

    bool isConnecting() const { return m_connecting; }
    // The request address, and the same with the access word hidden (for logs).
    std::string requestAddress() const;
    std::string loggableAddress() const;
    // The service's answer as rows (an array of objects); false when it is
    // not one, with the place and the expectation in `why`.
    static bool parseAnswer(std::string_view answer, std::vector<Row>& rows, std::string* why = nullptr);
    // `text` with every spelling of the access word hidden.
    std::string scrubbed(std::string text) const;
    // The forms the access word can take in an address, an error or an echo.
    static std::vector<std::string> spellings(const std::string& word);

    void onDisable() override;
    void describe(rm::Describer& d) const override;

private:
    rm::Sequence fetch();
    void finish(const std::shared_ptr<rm::WebRequest>& request, float elapsed);
    void applyRows();

    bool m_connecting = false;
    uint64_t m_sequence = 0;
};
