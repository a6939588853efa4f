/*
 * Runs the remote configuration fetch from request to stored result against a web server on the
 * local machine. The requested sheet name selects the server's behaviour, the connector works
 * through engine frames until it reports a status, and the tests compare that status, the log and
 * three stored preferences. MoreGame then downloads pictures from the stored list once eight
 * seconds of engine time have passed. Engine time advances by steps while transfers need real
 * time, so waiting loops do both. The answers are shared with the server's threads under a mutex,
 * and the web client is shut down before the server.
 */
#include "game/frontend/MoreGame.h"
#include "game/frontend/RemoteDataConnector.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/web/GameConfig.h"
#include "platform/engine/web/LoopbackServer.h"
#include "platform/engine/web/WebSystem.h"
#include "platform/engine/web/WebTestUtil.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

using namespace rm;

namespace {

// A word distinctive enough that finding it in a log, a status or a description can only mean the
// access word leaked.
const std::string kCanary = "CanaryWord-7c1e";
const std::string kOurs = "com.redmesa.western";

// deepArray(2) gives "[[]]". The text is well-formed at any depth, yet the table below expects the
// one of 100 levels to be refused as unparseable.
std::string deepArray(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

// The spreadsheet service on 127.0.0.1: the sheet name picks the answer; a
// wrong access word gets the service's own refusal.
class RemoteFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Filled before the server starts, so no lock is needed here. In "good" our row stands
        // second, which proves that rows are chosen by bundle identifier and not by position.
        answers = {
            {"good", R"([{"bundleIdentifier":"com.other.app","MoreGamesLink":"https://o.invalid/1","moreGamesImageLink":"https://o.invalid/1.png","Version":"7.0"},
                        {"bundleIdentifier":")" + kOurs + R"(","MoreGamesLink":"https://a.invalid/1,https://a.invalid/2","moreGamesImageLink":"IMG1,IMG2","Version":"0.2.0"}])"},
            {"nomatch", R"([{"bundleIdentifier":"com.other.app","MoreGamesLink":"https://o.invalid/1","moreGamesImageLink":"https://o.invalid/1.png","Version":"7.0"}])"},
            {"empty", "[]"},
            {"noversion", R"([{"bundleIdentifier":")" + kOurs + R"(","MoreGamesLink":"","moreGamesImageLink":"https://a.invalid/x.png"}])"},
            {"bad", "[{\"bundleIdentifier\": oops"},
            {"notarray", R"({"bundleIdentifier":"x"})"},
            {"deep", deepArray(100)},
        };
        auto& s = server.server();
        s.Get("/exec", [this](const httplib::Request& req, httplib::Response& res) {
            // A request lacking the right action or sheet id gets status 400, so a successful
            // fetch also proves that both were sent correctly.
            if (req.get_param_value("action") != "GetData" || req.get_param_value("ssid") != "sheet-id") {
                res.status = 400;
                return;
            }
            // The refusal is an ordinary successful reply whose body is a JSON string, so the
            // connector has to recognise it by content, not by HTTP status.
            if (req.get_param_value("pass") != kCanary) {
                res.set_content("\"Incorrect Password.\"", "application/json");
                return;
            }
            const std::string sheet = req.get_param_value("sheet");
            if (sheet == "slow") {
                // Holds the reply far beyond the half second the tests allow. If the server is
                // shutting down, the handler leaves without an answer.
                server.stall(12.0);
                if (server.stopping()) return;
            } else if (sheet == "held") {
                // Polls for at most 3000 times 5 ms, about 15 seconds, so a failed test cannot
                // keep this thread forever. The mutex is taken only after the wait; holding it
                // meanwhile would block other handlers and the test itself.
                for (int i = 0; i < 3000 && !release && !server.stopping(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                std::lock_guard lock(mutex);
                res.set_content(heldAnswer, "application/json");
                return;
            } else if (sheet == "endless") {
                // Sends chunks of 4001 bytes, so the client's limit of 65536 is passed by the 17th
                // (16 make 64016, 17 make 68017). The 64 MiB stop is a backstop in case the client
                // does not hang up. The running total lives in the lambda and so belongs to one
                // request.
                res.set_chunked_content_provider("application/json", [this, sent = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                    const std::string chunk = "[" + std::string(4000, ' ');
                    if (server.stopping() || sent > 64u * 1024 * 1024) return false;
                    sent += chunk.size();
                    return sink.write(chunk.data(), chunk.size());
                });
                return;
            } else if (sheet == "tofile") {
                // The redirect leads from http to a local file. Following it must fail, and the
                // case expects a connection error.
                res.set_redirect("file:///etc/passwd");
                return;
            }
            // Tests replace answers while the server is running, hence the lock. A sheet that is
            // not listed, such as "slow" after its stall, gets an empty table.
            std::lock_guard lock(mutex);
            auto it = answers.find(sheet);
            res.set_content(it == answers.end() ? "[]" : it->second, "application/json");
        });
        // The sizes identify the pictures: width 3 comes from here and width 5 from /old.png.
        s.Get("/png", [](const httplib::Request&, httplib::Response& r) { r.set_content(test::makePng(3, 2), "image/png"); });
        s.Get("/b", [this](const httplib::Request&, httplib::Response& r) {
            // The query is not part of the route, so "/b?0" and "/b?1999" both arrive here and are
            // counted as separate downloads.
            ++bigHits;
            r.set_content(bigPng, "image/png");
        });
        s.Get("/old.png", [](const httplib::Request&, httplib::Response& r) { r.set_content(test::makePng(5, 5), "image/png"); });
        ASSERT_TRUE(server.start());
        web = std::make_unique<WebSystem>(te.engine());
    }
    // The client goes first: its idle connections would keep the server's threads waiting.
    void TearDown() override { web.reset(); }

    // The configuration file, pointed at our server through the environment.
    GameConfig configFor(const std::string& sheet, const std::string& word) {
        const std::map<std::string, std::string> env{{"REDMESA_REMOTE_CONFIG_URL", server.url("/exec")},
                                                     {"REDMESA_SPREADSHEET_ID", "sheet-id"},
                                                     {"REDMESA_SHEET_NAME", sheet},
                                                     {"REDMESA_ACCESS_WORD", word}};
        GameConfig cfg;
        // The lookup replaces the process environment. Variables outside the map read as unset, so
        // settings on the machine running the test cannot change the result.
        const std::string error = GameConfig::load(GameConfig::defaultPath(), cfg, [&](const std::string& name) -> std::optional<std::string> {
            auto it = env.find(name);
            return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
        EXPECT_EQ(error, "");
        return cfg;
    }

    RemoteDataConnector* makeConnector(const GameConfig& cfg, float maxWait = 120.0f) {
        GameObject* o = te->createObject("MoreGames");
        auto* c = o->addComponent<RemoteDataConnector>();
        c->configure(cfg);
        // Set after configure, so these test values stand whatever configure assigns.
        c->debugMode = true;
        c->maxWaitTime = maxWait;
        return c;
    }

    // Frames at the fixed step, with a little wall time for the worker between them.
    void stepWhile(const std::function<bool()>& busy, int maxFrames = 3000) {
        // Reaching maxFrames ends the loop silently, so callers have to check afterwards that what
        // they waited for has happened. The sleep gives the network threads real time, which
        // stepping alone would not.
        for (int i = 0; i < maxFrames && busy(); ++i) {
            te.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Known old values let a test tell a key that was left alone from one that was overwritten.
    void seedStore() {
        te.prefs().setString("MoreGamesLinks", "old-links");
        te.prefs().setString("MoreGameImageLink", "old-images");
        te.prefs().setString("Version", "0.0.9");
    }

    std::mutex mutex;  // answers and heldAnswer are read on the server's threads
    std::map<std::string, std::string> answers;
    // Set by the test and read by the handler that holds back an answer, so it must be atomic; the
    // mutex does not cover it.
    std::atomic<bool> release{false};
    std::atomic<int> bigHits{0};
    const std::string bigPng = test::makePng(500, 500);  // a megabyte decoded
    std::string heldAnswer;
    TestEngine te;
    std::unique_ptr<WebSystem> web;
    // Last, so it stops before anything its handlers read goes away.
    test::LoopbackServer server;
};

// One server behaviour with the access word and wait limit to use, and the state expected once the
// connector has finished.
struct FetchCase {
    const char* sheet;
    bool rightWord;
    float maxWait;
    std::string status;  // the start of currentStatus
    // Expected store afterwards (seeded with the old-* values first).
    std::string links, images, version;
};

class RemoteFetchCases : public RemoteFetchTest, public ::testing::WithParamInterface<FetchCase> {};

TEST_P(RemoteFetchCases, StoresOnlyAGoodAnswerAndNeverLogsTheAccessWord) {
    const FetchCase& c = GetParam();
    seedStore();
    // Created before the connector so that its first messages are captured too.
    LogCapture log;
    // The wrong word still contains the canary, so the checks below also catch a log that prints a
    // rejected word.
    RemoteDataConnector* connector = makeConnector(configFor(c.sheet, c.rightWord ? kCanary : "Wrong-" + kCanary), c.maxWait);
    connector->Connect();
    // The status changes within Connect itself, before a frame has run. The spelling is the one
    // the code uses.
    EXPECT_EQ(connector->currentStatus, "Stablishing Connection... ");
    stepWhile([&] { return connector->isConnecting(); });
    ASSERT_FALSE(connector->isConnecting());

    // rfind from position 0 tests for a prefix, because some statuses end in details that vary.
    EXPECT_EQ(connector->currentStatus.rfind(c.status, 0), 0u) << connector->currentStatus;
    EXPECT_EQ(te.prefs().getString("MoreGamesLinks", "?"), c.links);
    EXPECT_EQ(te.prefs().getString("MoreGameImageLink", "?"), c.images);
    EXPECT_EQ(te.prefs().getString("Version", "?"), c.version);

    // The address is logged in full except for the word, which appears as three asterisks.
    EXPECT_TRUE(log.contains("Connecting to webservice on " + server.url("/exec") + "?ssid=sheet-id&sheet=" + c.sheet + "&pass=***&action=GetData"))
        << log.text();
    EXPECT_FALSE(log.contains(kCanary)) << log.text();
    EXPECT_EQ(connector->currentStatus.find(kCanary), std::string::npos);
    // An answer that is no table says where it broke, never what it said.
    if (c.status.rfind("Data error", 0) == 0) {
        EXPECT_TRUE(log.contains("(remote configuration: ")) << log.text();
    }
    // "oops" occurs only in the malformed answer, so finding it would mean that received text was
    // copied into the log.
    EXPECT_FALSE(log.contains("oops")) << log.text();
}

const std::string kNewLinks = "https://a.invalid/1,https://a.invalid/2";
// Failed fetches leave all three old values. "nomatch" has no row for our bundle and the row that
// is there gets used. "noversion" loses the stored 0.0.9 because its row brings no version, yet
// keeps both old lists although it names a picture. The "slow" status has no space before 0.5,
// since the text is matched as the code writes it.
const FetchCase kFetchCases[] = {
    {"good", true, 120, "Data Successfully Retrieved!", kNewLinks, "IMG1,IMG2", "0.2.0"},
    {"nomatch", true, 120, "Data Successfully Retrieved!", "https://o.invalid/1", "https://o.invalid/1.png", "7.0"},
    {"empty", true, 120, "Data Successfully Retrieved!", "old-links", "old-images", "0.0.9"},
    {"noversion", true, 120, "Data Successfully Retrieved!", "old-links", "old-images", ""},
    {"good", false, 120, "Connection error: Incorrect Password.", "old-links", "old-images", "0.0.9"},
    {"bad", true, 120, "Data error: could not parse retrieved data as json.", "old-links", "old-images", "0.0.9"},
    {"notarray", true, 120, "Data error: could not parse retrieved data as json.", "old-links", "old-images", "0.0.9"},
    {"deep", true, 120, "Data error: could not parse retrieved data as json.", "old-links", "old-images", "0.0.9"},
    {"slow", true, 0.5f, "Connection error after0.5", "old-links", "old-images", "0.0.9"},
    {"endless", true, 120, "Connection error after", "old-links", "old-images", "0.0.9"},
    {"tofile", true, 120, "Connection error after", "old-links", "old-images", "0.0.9"},
};

// "good" appears twice in the table and test names must be unique, so the run with the wrong word
// becomes "goodWrongWord".
INSTANTIATE_TEST_SUITE_P(Answers, RemoteFetchCases, ::testing::ValuesIn(kFetchCases), [](const auto& info) {
    return std::string(info.param.sheet) + (info.param.rightWord ? "" : "WrongWord");
});

TEST_F(RemoteFetchTest, GivingUpAtMaxWaitTimeIsReportedAndAbandonsTheTransfer) {
    LogCapture log;
    RemoteDataConnector* connector = makeConnector(configFor("slow", kCanary), 0.5f);
    connector->Connect();
    stepWhile([&] { return connector->isConnecting(); });
    EXPECT_TRUE(log.contains("Max wait time reached, connection aborted."));
    EXPECT_TRUE(log.contains("Connection error after"));
    // Giving up must also drop the transfer: one frame later the client has nothing pending,
    // although the server may still be stalling.
    te.step();
    EXPECT_EQ(web->client().pending(), 0u);
}

TEST_F(RemoteFetchTest, EndlessAnswerIsCutAtTheCap) {
    RemoteDataConnector* connector = makeConnector(configFor("endless", kCanary));
    connector->Connect();
    stepWhile([&] { return connector->isConnecting(); });
    // The status has to name the limit, which sets this failure apart from a timeout or a broken
    // connection.
    EXPECT_NE(connector->currentStatus.find("larger than 65536 bytes"), std::string::npos) << connector->currentStatus;
}

// Everything describe() says, as one text.
class TextDescriber : public Describer {
public:
    // Fields are appended as "name=value;" and nesting is ignored, so one text search covers
    // values at any depth: a true passwordSet becomes "passwordSet=true;".
    std::string text;
    void field(std::string_view k, int v) override { text += fmt::format("{}={};", k, v); }
    void field(std::string_view k, double v) override { text += fmt::format("{}={};", k, v); }
    void field(std::string_view k, bool v) override { text += fmt::format("{}={};", k, v); }
    void field(std::string_view k, std::string_view v) override { text += fmt::format("{}={};", k, v); }
    void beginObject(std::string_view) override {}
    void endObject() override {}
    void beginArray(std::string_view) override {}
    void endArray() override {}
};

TEST_F(RemoteFetchTest, DescribeNeverShowsTheAccessWord) {
    RemoteDataConnector* connector = makeConnector(configFor("good", kCanary));
    // Puts the word into the service address as well, so hiding the password field alone would not
    // pass.
    connector->webServiceUrl += "?key=" + kCanary;
    TextDescriber d;
    connector->describe(d);
    EXPECT_NE(d.text.find("passwordSet=true"), std::string::npos) << d.text;
    EXPECT_EQ(d.text.find(kCanary), std::string::npos) << d.text;
    // Configuring again discards the altered address. The loggable form must hide the word while
    // the request form has to carry it, or the service would refuse.
    connector->configure(configFor("good", kCanary));
    EXPECT_EQ(connector->loggableAddress().find(kCanary), std::string::npos);
    EXPECT_NE(connector->requestAddress().find("pass=" + kCanary), std::string::npos);
    // A word with URL characters cannot add parameters of its own.
    connector->password = "a&action=Delete";
    // The ampersand and the equals sign have to be escaped, as in "a%26action%3DDelete", so that
    // the service reads them as part of the word.
    EXPECT_EQ(connector->requestAddress().find("&action=Delete"), std::string::npos);
}

TEST_F(RemoteFetchTest, MoreGameDownloadsThePicturesOfTheStoredLists) {
    // The server is already running, so the answer is changed under the lock. It is released
    // before the fetch begins, because the handler needs the same mutex to reply.
    std::unique_lock lock(mutex);
    answers["good"] = R"([{"bundleIdentifier":")" + kOurs + R"(","MoreGamesLink":"https://a.invalid/1,https://a.invalid/2,https://a.invalid/3","moreGamesImageLink":")" +
                      server.url("/png") + "," + server.url("/missing.png") + "," + server.url("/png") + R"(","Version":"0.1.0"}])";
    lock.unlock();
    GameConfig cfg = configFor("good", kCanary);
    GameConfig::install(te.engine(), cfg);
    MoreGame* more = nullptr;
    te.loadScene("Splash", [&](SceneBuild& b) {
        GameObject* o = b.scene().createObject("MoreGames");
        o->addComponent<RemoteDataConnector>()->configure(cfg);
        more = o->addComponent<MoreGame>();
    });
    EXPECT_EQ(MoreGame::instance, more);
    RemoteDataConnector* connector = more->gameObject().getComponent<RemoteDataConnector>();
    // Nobody calls Connect here; the connector begins by itself once it has started. Before that
    // isConnecting() is false, so waiting on it alone would end at once.
    stepWhile([&] { return !connector->hasStarted() || connector->isConnecting(); });
    EXPECT_EQ(connector->currentStatus, "Data Successfully Retrieved!");
    EXPECT_TRUE(MoreGame::moreGameImage.empty());  // not before 8 s

    stepWhile([&] { return MoreGame::moreGameImage.empty(); }, 2000);
    EXPECT_GE(te->time().time(), 8.0);
    ASSERT_EQ(MoreGame::moreGameImage.size(), 3u);
    // Waiting until nothing is pending makes the empty middle slot final: the picture has failed
    // and is not merely late. Its slot remains, so picture 2 still belongs to link 2.
    stepWhile([&] { return !MoreGame::moreGameImage[0] || !MoreGame::moreGameImage[2] || web->client().pending() > 0; });
    ASSERT_NE(MoreGame::moreGameImage[0], nullptr);
    EXPECT_EQ(MoreGame::moreGameImage[0]->width, 3);
    EXPECT_EQ(MoreGame::moreGameImage[1], nullptr);  // its download failed
    EXPECT_NE(MoreGame::moreGameImage[2], nullptr);
    EXPECT_EQ(MoreGame::MoreGameLinks, (std::vector<std::string>{"https://a.invalid/1", "https://a.invalid/2", "https://a.invalid/3"}));
}

// An answer naming thousands of pictures: a few are fetched, fewer kept,
// and only what a run uses is stored for the next start.
TEST_F(RemoteFetchTest, ThousandsOfPicturesCostNoMoreThanTheCaps) {
    // Two thousand fill the answer's own cap of 64 KiB.
    std::string images, links;
    for (int i = 0; i < 2000; ++i) {
        images += fmt::format("{}{}?{}", i ? "," : "", server.url("/b"), i);
        if (i < 100) links += fmt::format("{}l{}", i ? "," : "", i);
    }
    // Leaves 200 bytes for the rest of the JSON. An answer over the text limit would be cut off as
    // a whole, and the limits on pictures would never be reached.
    ASSERT_LT(images.size() + links.size(), WebOptions::kTextCap - 200);
    std::unique_lock lock(mutex);
    answers["many"] = R"([{"bundleIdentifier":")" + kOurs + R"(","MoreGamesLink":")" + links + R"(","moreGamesImageLink":")" + images +
                      R"(","Version":"0.1.0"}])";
    lock.unlock();
    LogCapture log;
    GameConfig cfg = configFor("many", kCanary);
    GameConfig::install(te.engine(), cfg);
    MoreGame* more = nullptr;
    te.loadScene("Splash", [&](SceneBuild& b) {
        GameObject* o = b.scene().createObject("MoreGames");
        o->addComponent<RemoteDataConnector>()->configure(cfg);
        more = o->addComponent<MoreGame>();
    });
    RemoteDataConnector* connector = more->gameObject().getComponent<RemoteDataConnector>();
    stepWhile([&] { return !connector->hasStarted() || connector->isConnecting(); });
    ASSERT_EQ(connector->currentStatus, "Data Successfully Retrieved!");
    // The store keeps the first entries only.
    const std::string stored = te.prefs().getString("MoreGameImageLink");
    // Entries are one more than the commas between them. The check after this one confirms that it
    // is the start of the list that was kept.
    EXPECT_EQ(size_t(std::count(stored.begin(), stored.end(), ',')) + 1, MoreGame::kMaxImages);
    EXPECT_EQ(stored.rfind(server.url("/b") + "?0,", 0), 0u);
    // Compares lengths only: sixteen links, l0 to l15, take 38 characters plus 15 commas, 53 in
    // all.
    EXPECT_EQ(te.prefs().getString("MoreGamesLinks").size(), std::string("l0,l1,l2,l3,l4,l5,l6,l7,l8,l9,l10,l11,l12,l13,l14,l15").size());

    stepWhile([&] { return MoreGame::moreGameImage.empty(); }, 2000);
    // Waits for the expected number of downloads and for the client to fall idle. The twenty
    // frames that follow give a surplus request the chance to show up before the count is checked.
    stepWhile([&] { return size_t(bigHits.load()) < MoreGame::kMaxImages || web->client().pending() > 0; }, 20000);
    for (int i = 0; i < 20; ++i) te.step();
    EXPECT_EQ(size_t(bigHits.load()), MoreGame::kMaxImages);
    EXPECT_EQ(MoreGame::fetched, MoreGame::kMaxImages);
    EXPECT_LE(MoreGame::keptBytes, MoreGame::kMaxKeptBytes);
    // Counted anew from the pictures themselves, skipping empty slots, so that the running total
    // in keptBytes is checked against what is really held.
    size_t kept = 0, bytes = 0;
    for (const auto& img : MoreGame::moreGameImage)
        if (img) {
            ++kept;
            bytes += img->rgba.size();
        }
    EXPECT_EQ(bytes, MoreGame::keptBytes);
    // One picture takes 500 x 500 x 4 = 1,000,000 bytes decoded, and the division rounds down
    // because a picture that does not fit whole is not kept. A limit of 2,500,000 would keep two.
    EXPECT_EQ(kept, MoreGame::kMaxKeptBytes / (500 * 500 * 4));
    // The log has a summary of the answer, never the answer.
    EXPECT_TRUE(log.contains("remote configuration: ")) << log.text();
    // l17 lies past the sixteen stored links but was in the answer, so it could reach the log only
    // if the answer itself were printed.
    EXPECT_FALSE(log.contains(",l17,")) << log.text();
}

TEST_F(RemoteFetchTest, TheAccessWordIsScrubbedInEverySpelling) {
    RemoteDataConnector* connector = makeConnector(configFor("good", "Se cret/W\"ord"));
    const std::string word = "Se cret/W\"ord";
    // The word holds a space, a slash and a quote, which change with the encoding. The list has
    // the plain word, percent escapes with upper and lower case digits, a plus for the space,
    // escapes that were escaped again, and the quote as JSON writes it.
    for (const std::string& spelled : {word, std::string("Se%20cret%2FW%22ord"), std::string("Se%20cret%2fW%22ord"),
                                       std::string("Se+cret%2FW%22ord"), std::string("Se%2520cret%252FW%2522ord"),
                                       std::string("Se cret/W\\\"ord")}) {
        const std::string out = connector->scrubbed("before " + spelled + " after");
        // Comparing the whole text shows that the words around it are untouched and that no piece
        // of the word is left beside the asterisks.
        EXPECT_EQ(out, "before *** after") << spelled << " -> " << out;
    }
}

// Found by fuzzing: a word that is one bracket hides every bracket, the
// ones around it too; whatever the word, none of it is left.
TEST_F(RemoteFetchTest, AWordOfPunctuationIsHiddenWhereverItStands) {
    // Each word is awkward in its own way: a lone bracket, the escape sign itself, a word that
    // looks like an escape, one with a plus, and a byte that is not valid UTF-8.
    for (const std::string& word : {std::string("["), std::string("%"), std::string("%25"), std::string("a+b"), std::string("\xff")}) {
        RemoteDataConnector* connector = makeConnector(configFor("good", word));
        // The spellings come from the connector itself, so one added there is tested here without
        // further work.
        for (const std::string& spelled : RemoteDataConnector::spellings(word)) {
            const std::string out = connector->scrubbed("\x01" + spelled + "\x01 [" + spelled + "]");
            EXPECT_EQ(out.find(word), std::string::npos) << word << " / " << spelled << " -> " << out;
        }
    }
}

TEST_F(RemoteFetchTest, LateFetchLeavesThisRunThePicturesOfTheLastRun) {
    // Plays the part of the list stored by an earlier run. Its picture is 5 wide and the one in
    // the new answer is 3, so the width tells which list was used.
    te.prefs().setString("MoreGameImageLink", server.url("/old.png"));
    std::unique_lock lock(mutex);
    heldAnswer = R"([{"bundleIdentifier":")" + kOurs + R"(","MoreGamesLink":"https://a.invalid/new","moreGamesImageLink":")" + server.url("/png") +
                 R"(","Version":"0.3.0"}])";
    lock.unlock();
    GameConfig cfg = configFor("held", kCanary);
    MoreGame* more = nullptr;
    te.loadScene("Splash", [&](SceneBuild& b) {
        GameObject* o = b.scene().createObject("MoreGames");
        auto* c = o->addComponent<RemoteDataConnector>();
        c->configure(cfg);
        // Long enough that the connector is still waiting, and has not given up, when the pictures
        // are fetched at eight seconds.
        c->maxWaitTime = 60.0f;
        more = o->addComponent<MoreGame>();
    });
    RemoteDataConnector* connector = more->gameObject().getComponent<RemoteDataConnector>();
    // The answer is held back past the picture download at 8 s.
    stepWhile([&] { return MoreGame::moreGameImage.empty() || !MoreGame::moreGameImage[0]; });
    ASSERT_EQ(MoreGame::moreGameImage.size(), 1u);
    ASSERT_NE(MoreGame::moreGameImage[0], nullptr);
    EXPECT_EQ(MoreGame::moreGameImage[0]->width, 5);
    EXPECT_TRUE(connector->isConnecting());
    // Lets the held request finish now that the old picture is loaded.
    release = true;
    stepWhile([&] { return connector->isConnecting(); });
    EXPECT_EQ(connector->currentStatus, "Data Successfully Retrieved!");
    // The new list goes to the store for the next start, while the picture in memory keeps its
    // width of 5: a late answer does not replace what this run already shows.
    EXPECT_EQ(te.prefs().getString("MoreGameImageLink"), server.url("/png"));
    EXPECT_EQ(te.prefs().getString("Version"), "0.3.0");
    EXPECT_EQ(MoreGame::moreGameImage[0]->width, 5);
}

} // namespace
