/*
 * Tests the script language of the application at two levels. The line splitter is called
 * directly, while the commands are run by starting the real binary headless with a script and
 * checking its exit code, standard output and standard error. Output lines come from commands that
 * report something, in script order, and a failing line ends the run with an error naming that
 * line. Each fixture test has its own user folder, kept between the runs within that test, so a
 * second process can check what the first one stored.
 */
#include "harness/BinaryRun.h"
#include "platform/engine/app/Application.h"
#include "platform/engine/app/ScriptCommands.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <sstream>

using namespace rm;

namespace {

TEST(ScriptSplit, WordsQuotesAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
        bool error;
    };
    // An empty pair of quotes gives an empty word, not a missing one, and a backslash keeps a
    // quote inside its word. An unclosed quote sets the error but still returns the words read so
    // far.
    for (const Case& c : {
             Case{"wait 1.5", {"wait", "1.5"}, false},
             Case{"  pref set Name string \"two words\"  # trailing", {"pref", "set", "Name", "string", "two words"}, false},
             Case{"# only a comment", {}, false},
             Case{"pref set K string \"\"", {"pref", "set", "K", "string", ""}, false},
             Case{"say \"a \\\"quoted\\\" word\"", {"say", "a \"quoted\" word"}, false},
             Case{"pref set K string \"open", {"pref", "set", "K", "string", "open"}, true},
         }) {
        // Declared inside the loop, so an error from one case cannot carry over into the next.
        std::string err;
        EXPECT_EQ(ScriptCommands::split(c.line, err), c.words) << c.line;
        EXPECT_EQ(!err.empty(), c.error) << c.line;
    }
}

using ProcessResult = BinaryRun::Result;

// Starts the real binary with `args`, feeding `input` on standard input.
ProcessResult runBinary(const std::string& args, const std::string& input) {
    return BinaryRun{.args = args, .input = input}.run();
}

class BinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders. The folder is removed first in case an earlier process with the same id left
        // one behind.
        userDir = std::filesystem::temp_directory_path() / ("redmesa-user-" + std::to_string(::getpid()));
        std::filesystem::remove_all(userDir);
    }
    void TearDown() override { std::filesystem::remove_all(userDir); }
    // The final dash makes the binary read its script from standard input, which is where run()
    // sends its second argument.
    std::string base() const { return "--headless --seed 7 --script -"; }
    // The same, on this test's user folder.
    ProcessResult run(const std::string& args, const std::string& input) const {
        return BinaryRun{.args = args, .input = input, .userDir = userDir}.run();
    }
    std::filesystem::path userDir;
};

TEST_F(BinaryTest, PrefsSetGetAndDumpFromStandardInput) {
    ProcessResult r = run(base(), "pref set PlayerTotalCash int 750\n"
                              "pref set Sensitivity float 0.25\n"
                              "pref set Name string \"Two Words\"\n"
                              "wait 0.1\n"
                              "pref get PlayerTotalCash\n"
                              "pref get Sensitivity\n"
                              "pref get Name\n"
                              "pref get Missing\n"
                              "dump\n"
                              "quit\n"
                              "pref get NeverReached\n");
    ASSERT_EQ(r.code, 0) << r.err;
    std::istringstream lines(r.out);
    std::string l;
    std::vector<std::string> got;
    while (std::getline(lines, l)) got.push_back(l);
    // Four gets and one dump make five lines: setting a preference and waiting print nothing, and
    // quit ends the script before the last get.
    ASSERT_EQ(got.size(), 5u) << r.out;
    EXPECT_EQ(got[0], "PlayerTotalCash int 750");
    EXPECT_EQ(got[1], "Sensitivity float 0.25");
    EXPECT_EQ(got[2], "Name string Two Words");
    EXPECT_EQ(got[3], "Missing (none)");
    // With exceptions turned off, bad JSON gives a discarded value, so the check below fails with
    // the text shown instead of throwing.
    auto dump = nlohmann::json::parse(got[4], nullptr, false);
    ASSERT_TRUE(dump.is_array()) << got[4];
    EXPECT_EQ(dump[0]["scene"], "DontDestroyOnLoad");

    // The store survived the process.
    ProcessResult again = run(base(), "pref get PlayerTotalCash\n");
    EXPECT_EQ(again.out, "PlayerTotalCash int 750\n");
}

TEST_F(BinaryTest, BadLinesStopTheRunNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (const Case& c : {
             Case{"wait 0.1\nfly away\n", "script line 2: unknown command 'fly'"},
             Case{"wait soon\n", "script line 1: wait expects one number of seconds from 0 to 86400"},
             Case{"\n# note\npref set K int 1.5\n", "script line 3: pref set: '1.5' is not a whole number"},
             Case{"pref set K double 1\n", "script line 1: pref set: the type must be int, float or string"},
             Case{"dump Nowhere/Thing\n", "script line 1: no object at 'Nowhere/Thing'"},
             Case{"scene Atlantis\n", "script line 1: no scene named 'Atlantis'"},
             Case{"pref set K string \"open\n", "script line 1: unclosed quote"},
             Case{"press Fire1\nframes 2\nrelease Fire1\npress Nope\n", "script line 4: press: no input named 'Nope'"},
             Case{"press pad:Turbo\n", "script line 1: press: no gamepad button named 'Turbo'"},
             Case{"waitfor\n", "script line 1: waitfor expects an object path"},
             Case{"waitfor Nowhere/Thing 0.1\n", "script line 1: 'Nowhere/Thing' was not shown within 0.1 s"},
             Case{"selected now\n", "script line 1: selected expects no arguments"},
         }) {
        ProcessResult r = run(base(), c.script);
        EXPECT_NE(r.code, 0) << c.script;
        // Only part of the error text is compared, so other output on standard error does not
        // matter.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " -> " << r.err;
    }
}

// `timeout` and `kill` end a scripted run: the script stops between frames,
// says where, and does not claim success; the store closes as on a quit.
TEST_F(BinaryTest, ASignalEndsAScriptBetweenFramesAndSaysWhere) {
    // The wait is within the allowed 86400 s, so the line is accepted and is still waiting when
    // the 5 s limit ends the run. Another 60 s are left for a clean stop before a kill.
    ProcessResult r = BinaryRun{.args = "--headless --seed 7",
                                .script = "pref set PlayerTotalCash int 750\nwait 86000\nquit\n",
                                .userDir = userDir,
                                .timeoutSeconds = 5,
                                .killAfterSeconds = 60}
                          .run();
    // 124 is the code `timeout` gives when the limit passed and its first signal was enough.
    EXPECT_EQ(r.code, 124) << "the run outlived its TERM and was killed\n" << r.err;
    EXPECT_NE(r.err.find("script line 2: stopped by a signal"), std::string::npos) << r.err;
    // The preference was set before the signal, so reading it back shows that the interrupted run
    // still saved its store.
    ProcessResult after = run(base(), "pref get PlayerTotalCash\nquit\n");
    EXPECT_EQ(after.code, 0) << after.err;
    EXPECT_NE(after.out.find("750"), std::string::npos) << after.out;
}

TEST(Binary, HelpPrintsTheOptions) {
    ProcessResult r = runBinary("--help", "");
    EXPECT_EQ(r.code, 0);
    for (const char* opt : {"--headless", "--seed", "--user-dir", "--verbose", "--script"})
        EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
    // An unknown option must fail, not be ignored.
    EXPECT_NE(runBinary("--no-such-option", "").code, 0);
}

} // namespace

namespace {

TEST_F(BinaryTest, TappingAButtonOpensThePopupWhoseHeadingTheDumpShows) {
    // Only the two dumps print, one with the popup open and one after it closed. The last tap is
    // meant to fail, which is why a non-zero exit code is expected further down.
    ProcessResult r = run("--dev " + base(), "scene UiCheck\n"
                                                   "tap Canvas/Show\n"
                                                   "dump Popups/completePanel/Heading\n"
                                                   "wait 3.5\n"
                                                   "dump Popups/completePanel\n"
                                                   "tap Popups/completePanel/Ok\n");
    std::istringstream lines(r.out);
    std::string open, closed;
    std::getline(lines, open);
    std::getline(lines, closed);
    auto heading = nlohmann::json::parse(open, nullptr, false);
    ASSERT_TRUE(heading.is_object()) << r.out << r.err;
    EXPECT_EQ(heading["active"], true);
    // The text is looked up by position, so the heading's text component has to stay second in the
    // dumped list.
    EXPECT_EQ(heading["components"][1]["text"], "Congratulations");
    // It closed itself after 3 s, so its OK button can no longer be tapped.
    EXPECT_EQ(nlohmann::json::parse(closed, nullptr, false)["active"], false);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("script line 6: 'Popups/completePanel/Ok' is not active"), std::string::npos) << r.err;
}

TEST_F(BinaryTest, ThePadPressesWhatItSelects) {
    // One frame runs while the button is down and one after it is released, so the press is seen
    // before the second query. That single press is enough to go from no selection to a
    // highlighted one.
    ProcessResult r = run("--dev " + base(), "scene UiCheck\n"
                                                   "waitfor Canvas/Show 1\n"
                                                   "selected\n"
                                                   "press pad:DPadDown\n"
                                                   "frames 1\n"
                                                   "release pad:DPadDown\n"
                                                   "frames 1\n"
                                                   "selected\n");
    EXPECT_EQ(r.code, 0) << r.err;
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the first line reports no selection.
    EXPECT_EQ(r.out.rfind("selected (none)\n", 0), 0u) << r.out;
    // The leading line break means the match must come from a later line than the first.
    EXPECT_NE(r.out.find("\nselected Canvas/"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" highlighted\n"), std::string::npos) << r.out;
}

} // namespace
