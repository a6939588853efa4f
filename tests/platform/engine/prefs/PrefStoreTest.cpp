/*
 * Drives a preference store through its whole life on real files: typed reads and writes in
 * memory, saving, closing and opening again. Most tests write with one store and read back with a
 * second one on the same path, so that the result comes from the disk and not from memory.
 * Failures are produced in two ways, by a hook that returns an error number for a chosen step of a
 * save and by files or system limits that really misbehave. Log captures check that trouble is
 * reported, and the folder listing shows what was kept aside or left behind.
 */
#include "PrefTestDir.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <limits>

#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>

namespace rm {
namespace {

using test::PrefTestDir;

// Gives each test its own folder object and a fresh log state; the parameterised fault tests build
// on it too.
class PrefStoreTest : public ::testing::Test {
protected:
    // Some messages are logged once and then held back. Without the reset, a test that counts such
    // a message could find it already used up by an earlier test.
    void SetUp() override { Log::resetOnce(); }
    PrefTestDir dir;
};

// Types are strict even between numbers: the int 7 read as a float gives the default 2.0 and not
// 7.0, and the float 0.25 read as an int gives 3 and not 0.
TEST_F(PrefStoreTest, MissingKeysAndWrongTypesReadAsTheDefault) {
    PrefStore s(dir.file());
    s.setInt("i", 7);
    s.setFloat("f", 0.25f);
    s.setString("s", "text");

    EXPECT_EQ(s.getInt("missing", 42), 42);
    EXPECT_EQ(s.getFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(s.getString("missing", "d"), "d");
    // Without a default argument, a missing string reads as empty.
    EXPECT_EQ(s.getString("missing"), "");

    EXPECT_EQ(s.getInt("i", 1), 7);
    EXPECT_EQ(s.getFloat("i", 2.0f), 2.0f);
    EXPECT_EQ(s.getString("i", "x"), "x");
    EXPECT_EQ(s.getFloat("f", 1.0f), 0.25f);
    EXPECT_EQ(s.getInt("f", 3), 3);
    EXPECT_EQ(s.getString("f", "y"), "y");
    EXPECT_EQ(s.getString("s", "z"), "text");
    EXPECT_EQ(s.getInt("s", 4), 4);
    EXPECT_EQ(s.getFloat("s", 5.0f), 5.0f);
}

TEST_F(PrefStoreTest, AWriteOfAnotherTypeReplacesTheKey) {
    {
        PrefStore s(dir.file());
        s.setInt("k", 3);
        s.setString("k", "now a string");
        ASSERT_TRUE(s.save());
        EXPECT_EQ(s.getInt("k", -1), -1);
        // A key holds one value across the types, so the string took the place of the int instead
        // of standing beside it.
        EXPECT_EQ(s.size(), 1u);
    }
    // The old int must be gone from the file as well, or it would come back here.
    PrefStore again(dir.file());
    EXPECT_EQ(again.getString("k"), "now a string");
    EXPECT_EQ(again.getInt("k", -1), -1);
}

TEST_F(PrefStoreTest, AFreshStoreCreatesNoFileUntilItSaves) {
    std::string path = dir.dir() + "/nested/folder/prefs.json";
    PrefStore s;
    EXPECT_TRUE(s.open(path));
    EXPECT_EQ(s.size(), 0u);
    // Nothing has been set, so the save succeeds without touching the disk.
    EXPECT_TRUE(s.save());
    EXPECT_FALSE(std::filesystem::exists(path));
    s.setInt("a", 1);
    // The first real save also has to create the missing parent folders.
    EXPECT_TRUE(s.save());
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(PrefStoreTest, ValuesSurviveAReopenExactly) {
    // Values that suffer in a sloppy conversion to text: signed zero, a decimal without an exact
    // binary form, and the smallest and largest floats. The last literal is already rounded to
    // 16777216 by the compiler, so that is what must come back.
    const float floats[] = {0.0f, -0.0f, 0.1f, 0.5f, -3.75f, 1e30f, -1e-30f, std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(), 16777217.0f};
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN, 500};
    // The string with a nul inside is given its length of 8, since it would otherwise end at the
    // nul. The others cover escapes, control characters, UTF-8 of several lengths and text that
    // looks like JSON.
    const std::string strings[] = {"", "Unlocked", "quote \" backslash \\ slash /", "line\nbreak\ttab\r",
                                   std::string("nul\0byte", 8), "\x01\x1f control", "Ünïcødé ✓ 🌵", "{\"json\": [1]}"};
    {
        PrefStore s(dir.file());
        for (size_t i = 0; i < std::size(floats); ++i) ASSERT_TRUE(s.setFloat("f" + std::to_string(i), floats[i]));
        for (size_t i = 0; i < std::size(ints); ++i) ASSERT_TRUE(s.setInt("i" + std::to_string(i), ints[i]));
        for (size_t i = 0; i < std::size(strings); ++i) ASSERT_TRUE(s.setString("s" + std::to_string(i), strings[i]));
        // An empty key is a valid key.
        ASSERT_TRUE(s.setInt("", 9));
        ASSERT_TRUE(s.setString("key \"with\" quotes\n", "v"));
        ASSERT_TRUE(s.save());
    }
    PrefStore s(dir.file());
    for (size_t i = 0; i < std::size(floats); ++i) {
        // The default is not among the tested values, so a lost entry cannot pass for a correct
        // one.
        float got = s.getFloat("f" + std::to_string(i), 123.0f);
        EXPECT_EQ(got, floats[i]) << i;
        // Needed because -0.0 == 0.0 is true, so the comparison above would not notice a lost
        // sign.
        EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
    }
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(s.getInt("i" + std::to_string(i), 123), ints[i]) << i;
    // The default \"?\" tells a stored empty string from a missing one.
    for (size_t i = 0; i < std::size(strings); ++i) EXPECT_EQ(s.getString("s" + std::to_string(i), "?"), strings[i]) << i;
    EXPECT_EQ(s.getInt("", 0), 9);
    EXPECT_EQ(s.getString("key \"with\" quotes\n"), "v");
    EXPECT_EQ(dir.others(), std::vector<std::string>{});
}

TEST_F(PrefStoreTest, DeletesAreSavedToo) {
    {
        PrefStore s(dir.file());
        s.setInt("keep", 1);
        s.setInt("drop", 2);
        s.save();
        s.deleteKey("drop");
        // Deleting a key that does not exist is harmless.
        s.deleteKey("never there");
        EXPECT_FALSE(s.hasKey("drop"));
        EXPECT_TRUE(s.hasKey("keep"));
        s.save();
    }
    {
        PrefStore s(dir.file());
        EXPECT_FALSE(s.hasKey("drop"));
        EXPECT_EQ(s.getInt("keep", 0), 1);
        // Clearing counts as a change like any other: the save below has to write it, or the last
        // store would still find the key.
        s.deleteAll();
        EXPECT_FALSE(s.hasKey("keep"));
        s.save();
    }
    PrefStore s(dir.file());
    EXPECT_EQ(s.size(), 0u);
}

TEST_F(PrefStoreTest, WritesJsonCannotHoldAreRefusedAndTheFileStaysReadable) {
    LogCapture log;
    PrefStore s(dir.file());
    s.setFloat("sens", 0.5f);
    // JSON has no way to write NaN or infinity. The refused write must leave the earlier 0.5 in
    // place, in memory and later in the file.
    EXPECT_FALSE(s.setFloat("sens", std::nanf("")));
    EXPECT_FALSE(s.setFloat("sens", std::numeric_limits<float>::infinity()));
    // Three kinds of invalid UTF-8: a byte that never occurs in it, an overlong form of a slash,
    // and an encoded surrogate.
    EXPECT_FALSE(s.setString("name", "bad \xff byte"));
    EXPECT_FALSE(s.setString("name", "\xc0\xaf overlong"));
    EXPECT_FALSE(s.setString("name", "\xed\xa0\x80 surrogate"));
    // Keys are checked like values; this one ends in the middle of a two-byte character.
    EXPECT_FALSE(s.setInt("bad\xc3", 1));
    EXPECT_EQ(s.getFloat("sens", 0.0f), 0.5f);
    EXPECT_FALSE(s.hasKey("name"));
    EXPECT_TRUE(log.contains("refused"));
    ASSERT_TRUE(s.save());
    PrefStore again(dir.file());
    EXPECT_EQ(again.getFloat("sens", 0.0f), 0.5f);
    // No copy was put aside, so the second store found nothing wrong with the file.
    EXPECT_EQ(dir.others(), std::vector<std::string>{});
}

TEST_F(PrefStoreTest, SavingAnUnchangedStoreDoesNoIo) {
    int opens = 0;
    PrefStore s(dir.file());
    // The hook is called at the steps of a save, and returning 0 lets the step go on. Counting the
    // Open step therefore counts the saves that really reached the disk.
    s.setFaultHook([&](PrefStore::SaveStep step) {
        opens += step == PrefStore::SaveStep::Open;
        return 0;
    });
    s.setInt("a", 1);
    EXPECT_TRUE(s.save());
    EXPECT_TRUE(s.save());
    s.setInt("a", 1);  // same value
    EXPECT_TRUE(s.save());
    // Three saves but one open: the second had no changes, and setting an equal value does not
    // count as one.
    EXPECT_EQ(opens, 1);
    s.setInt("a", 2);
    EXPECT_TRUE(s.save());
    EXPECT_EQ(opens, 2);
}

TEST_F(PrefStoreTest, PendingWritesAreSavedWhenTheStoreCloses) {
    {
        PrefStore s(dir.file());
        s.setInt("unsaved", 5);
        // Confirms that nothing has been written yet, so the value found later can only come from
        // closing the store.
        EXPECT_TRUE(s.dirty());
    }
    PrefStore s(dir.file());
    EXPECT_EQ(s.getInt("unsaved", 0), 5);
}

TEST_F(PrefStoreTest, TheActiveStoreIsClearedWhenItCloses) {
    Engine engine;
    // The active store is looked up through the current engine, so an engine must be current
    // before the lookups below.
    engine.makeCurrent();
    EXPECT_EQ(PrefStore::active(), nullptr);
    {
        PrefStore s(dir.file());
        // The engine holds a plain pointer to the store. Closing the store has to clear that
        // entry, or the lookup after the block would return a dangling pointer.
        engine.setService<PrefStore>(&s);
        EXPECT_EQ(PrefStore::active(), &s);
    }
    EXPECT_EQ(PrefStore::active(), nullptr);
}

TEST_F(PrefStoreTest, AStoreWithoutAFileCannotSave) {
    LogCapture log;
    PrefStore s;
    s.setInt("a", 1);
    EXPECT_FALSE(s.save());
    // The second failure is still returned to the caller, but the message appears once.
    EXPECT_FALSE(s.save());
    EXPECT_EQ(log.count("no file"), 1);
}

// A file we cannot use is kept aside byte for byte; the store starts empty
// and its next save writes a good file.
TEST_F(PrefStoreTest, CorruptFilesAreMovedAsideAndTheStoreStartsFromDefaults) {
    // From the top: nothing, broken JSON, valid JSON that is not an object, a missing, newer or
    // wrongly typed version, groups that are not objects, binary data and a string that is not
    // UTF-8. The binary case gives its length of 11 because it contains nul bytes.
    const std::string cases[] = {
        "",
        "{",
        "not json at all",
        "[1, 2, 3]",
        "42",
        "{\"int\": {\"a\": 1}}",
        "{\"version\": 2, \"int\": {\"a\": 1}}",
        "{\"version\": \"1\"}",
        "{\"version\": 1, \"int\": [1, 2]}",
        "{\"version\": 1, \"string\": \"x\"}",
        std::string("\x89PNG\r\n\x1a\n\0\0\0", 11),
        "{\"version\": 1, \"string\": {\"s\": \"\xff\"}}",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        // A folder per case, so that exactly one file kept aside can be expected below.
        PrefTestDir d;
        PrefTestDir::write(d.file(), bytes);
        LogCapture log;
        PrefStore s;
        // False reports that the content was lost, yet the store stays usable and is written to
        // further down.
        EXPECT_FALSE(s.open(d.file()));
        EXPECT_EQ(s.size(), 0u);
        EXPECT_EQ(log.count("could not be read"), 1);
        auto others = d.others();
        ASSERT_EQ(others.size(), 1u);
        // Finding the text at position 0 means the name starts with it; the rest of the name
        // varies.
        EXPECT_EQ(others[0].rfind("prefs.json.corrupt-", 0), 0u);
        EXPECT_EQ(PrefTestDir::read(d.dir() + "/" + others[0]), bytes);
        // The file was moved and not copied, so the next save starts with a free path.
        EXPECT_FALSE(std::filesystem::exists(d.file()));

        s.setString("FirstTimePlayer", "No");
        ASSERT_TRUE(s.save());
        PrefStore again;
        EXPECT_TRUE(again.open(d.file()));
        EXPECT_EQ(again.getString("FirstTimePlayer"), "No");
    }
}

// The two stores open broken files right after each other, so a name built from the time in
// seconds alone would clash and the second copy would replace the first.
TEST_F(PrefStoreTest, TwoCorruptFilesInOneSecondKeepBothCopies) {
    PrefTestDir::write(dir.file(), "first");
    PrefStore a;
    a.open(dir.file());
    PrefTestDir::write(dir.file(), "second");
    PrefStore b;
    b.open(dir.file());
    auto others = dir.others();
    ASSERT_EQ(others.size(), 2u);
    std::vector<std::string> contents = {PrefTestDir::read(dir.dir() + "/" + others[0]),
                                         PrefTestDir::read(dir.dir() + "/" + others[1])};
    // The order of the two names says nothing about which file came first, so the contents are
    // sorted before comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PrefStoreTest, AnUnreadableFileIsMovedAside) {
    // A folder where the file should be: it opens but cannot be read.
    std::filesystem::create_directory(dir.file());
    LogCapture log;
    PrefStore s;
    EXPECT_FALSE(s.open(dir.file()));
    EXPECT_EQ(log.count("could not be read"), 1);
    s.setInt("a", 1);
    EXPECT_TRUE(s.save());
    // A file cannot be renamed over a folder, so this save works only because the folder was moved
    // out of the way.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file()));
}

// Whatever sits where the store should be, opening never blocks, reads
// without limit or crashes: the store starts empty with one log line, what
// was there is kept aside, and the next save writes a good file.
TEST_F(PrefStoreTest, HostileFilesAreKeptAsideAndTheStoreStartsEmpty) {
    namespace fs = std::filesystem;
    // `make` puts the obstacle at the given path, and `why` is the text that the one log line must
    // contain.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* why;
    };
    // A reader that calls itself for each level could run out of stack on this input, so it has to
    // be turned down without a crash.
    const std::string deep = R"({"version": 1, "string": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends. Both must
    // be recognised by their file type before any reading starts.
    const std::vector<Case> cases = {
        {"nested 100,000 deep", [&](const std::string& p) { PrefTestDir::write(p, deep); }, "not a preference file"},
        {"larger than the cap",
         [](const std::string& p) {
             // The filler alone is as long as the cap, so the text around it pushes the file over.
             PrefTestDir::write(p, R"({"version": 1, "string": {"k": ")" + std::string(PrefStore::kMaxFileBytes, 'x') + "\"}}");
         },
         "larger than"},
        {"a FIFO", [](const std::string& p) { ::mkfifo(p.c_str(), 0644); }, "not a regular file"},
        {"a symlink to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "not a regular file"},
        {"torn half way", [](const std::string& p) { PrefTestDir::write(p, R"({"version": 1, "int": {"Cash": 17)"); },
         "not a preference file"},
        {"another version", [](const std::string& p) { PrefTestDir::write(p, R"({"version": 2})"); }, "not a preference file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the copy kept by the previous case is removed first, and
        // then the good file it saved.
        for (const std::string& n : dir.others()) fs::remove_all(dir.dir() + "/" + n);
        std::error_code ec;
        fs::remove_all(dir.file(), ec);
        c.make(dir.file());
        LogCapture log;
        PrefStore s;
        EXPECT_FALSE(s.open(dir.file()));
        EXPECT_EQ(s.size(), 0u);
        // The reason is checked too, so a case cannot pass by being turned down on other grounds.
        EXPECT_EQ(log.count(c.why), 1);
        ASSERT_EQ(dir.others().size(), 1u);
        EXPECT_EQ(dir.others()[0].rfind("prefs.json.corrupt-", 0), 0u);
        s.setInt("Cash", 500);
        ASSERT_TRUE(s.save());
        PrefStore again;
        EXPECT_TRUE(again.open(dir.file()));
        EXPECT_EQ(again.getInt("Cash", 0), 500);
    }
}

// A read-only store (another copy owns the folder) never writes, never
// moves anything aside and says a save did not happen.
TEST_F(PrefStoreTest, AReadOnlyStoreLeavesTheFileAlone) {
    PrefTestDir::write(dir.file(), R"({"version": 1, "int": {"Cash": 1700}})");
    const std::string before = PrefTestDir::read(dir.file());
    PrefStore s;
    // Set before opening, because opening is already a moment at which a broken file would be
    // moved.
    s.setReadOnly(true);
    ASSERT_TRUE(s.open(dir.file()));
    EXPECT_EQ(s.getInt("Cash", 0), 1700);
    EXPECT_TRUE(s.save()) << "nothing to save yet";
    s.setInt("Cash", 500);
    // The change stays in memory, and the caller must learn that it did not reach the disk.
    EXPECT_FALSE(s.save());
    EXPECT_EQ(PrefTestDir::read(dir.file()), before);

    PrefTestDir::write(dir.file(), "torn");
    PrefStore broken;
    broken.setReadOnly(true);
    EXPECT_FALSE(broken.open(dir.file()));
    // Compare the writable store, which would have moved this file to a corrupt copy.
    EXPECT_TRUE(dir.others().empty());
    EXPECT_EQ(PrefTestDir::read(dir.file()), "torn");
}

// Temp files have names of their own, and those a killed writer left are
// cleared by the next writer.
TEST_F(PrefStoreTest, TempFilesAreUniqueAndStaleOnesAreCleared) {
    PrefTestDir::write(dir.file("prefs.json.tmp-AbC123"), "");
    PrefTestDir::write(dir.file("prefs.json.tmp"), "someone else's");
    PrefStore s(dir.file());
    s.setInt("a", 1);
    ASSERT_TRUE(s.save());
    // The leftover with a suffix is gone, while the one named exactly prefs.json.tmp stays: it
    // does not follow the naming of this store's own temp files.
    EXPECT_EQ(dir.others(), (std::vector<std::string>{"prefs.json.tmp"}));
    int opened = 0;
    s.setFaultHook([&](PrefStore::SaveStep step) {
        // At this step the temp file is written but has not yet taken the place of the real one,
        // so it can be seen in the folder.
        if (step == PrefStore::SaveStep::Rename) {
            // Mid-save, exactly one temp file of a fresh name exists.
            for (const std::string& n : dir.others()) opened += n.rfind("prefs.json.tmp-", 0) == 0 ? 1 : 0;
        }
        return 0;
    });
    s.setInt("a", 2);
    ASSERT_TRUE(s.save());
    EXPECT_EQ(opened, 1);
}

TEST_F(PrefStoreTest, FailedSavesAreCountedOncePerStreak) {
    PrefStore s(dir.file());
    int fail = EIO;
    // The hook reads `fail` by reference, so the test can switch the fault on and off without
    // installing a new hook.
    s.setFaultHook([&](PrefStore::SaveStep step) { return step == PrefStore::SaveStep::Write ? fail : 0; });
    s.setInt("a", 1);
    EXPECT_FALSE(s.save());
    EXPECT_FALSE(s.save());
    EXPECT_TRUE(s.failing());
    // Two failed saves in a row count as one streak.
    EXPECT_EQ(s.failedSaves(), 1);
    fail = 0;
    // No new value is set first: the failed saves left the change pending, and this one writes it
    // and ends the streak.
    EXPECT_TRUE(s.save());
    EXPECT_FALSE(s.failing());
    fail = ENOSPC;
    s.setInt("a", 2);
    EXPECT_FALSE(s.save());
    // The success in between makes this a new streak.
    EXPECT_EQ(s.failedSaves(), 2);
}

// Entries of the wrong shape read as defaults; the good ones are kept and
// the original file is copied aside before anything overwrites it.
TEST_F(PrefStoreTest, BadEntriesReadAsDefaultsAndTheOriginalIsKept) {
    // Unusable are strings and null in the wrong group, a fraction and two values too large for an
    // int, and a float beyond the float range. Usable are INT_MIN, the exact lower limit, and the
    // whole number 7 in the float group, read as 7.0. The unknown group is passed over.
    const std::string bytes = R"({"version": 1,
        "int": {"a": 1, "b": "x", "c": 1.5, "d": 99999999999, "e": -2147483648, "f": 18446744073709551615},
        "float": {"g": 0.5, "h": "no", "i": 7, "j": 1e300},
        "string": {"s": "ok", "t": 3, "u": null},
        "future": {"ignored": true}})";
    PrefTestDir::write(dir.file(), bytes);
    LogCapture log;
    PrefStore s;
    // True, unlike for a corrupt file: the structure is sound and just some entries are dropped.
    EXPECT_TRUE(s.open(dir.file()));
    EXPECT_EQ(s.getInt("a", 0), 1);
    EXPECT_EQ(s.getInt("e", 0), INT_MIN);
    EXPECT_EQ(s.getFloat("g", 0.0f), 0.5f);
    EXPECT_EQ(s.getFloat("i", 0.0f), 7.0f);
    EXPECT_EQ(s.getString("s"), "ok");
    for (const char* bad : {"b", "c", "d", "f", "h", "j", "t", "u"}) EXPECT_FALSE(s.hasKey(bad)) << bad;
    // One line covers the eight bad entries together.
    EXPECT_EQ(log.count("unusable"), 1);
    auto others = dir.others();
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(PrefTestDir::read(dir.dir() + "/" + others[0]), bytes);
    // The original also stays in place, because nothing has been saved yet. Here the file is
    // copied, where a corrupt one is moved.
    EXPECT_EQ(PrefTestDir::read(dir.file()), bytes);
}

// One failing step of a save, the error it reports and what that does to the file on disk.
struct FaultCase {
    PrefStore::SaveStep step;
    // An errno value, which the hook returns in place of the step's success.
    int err;
    bool fileChanges;  // the step comes after the rename
};

std::string faultCaseName(const ::testing::TestParamInfo<FaultCase>& info) {
    // Indexed by the number of the step, so the names must stay in the order of the SaveStep enum.
    // The test framework accepts only letters, digits and underscores here, and the names must
    // differ.
    static const char* const names[] = {"Open", "Write", "Sync", "Close", "Rename", "SyncFolder"};
    return names[int(info.param.step)];
}

// Keeps ctest's test names readable.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << int(c.step); }

// Combines the folder and log reset of the plain fixture with a fault to run against.
class PrefStoreFaultTest : public PrefStoreTest, public ::testing::WithParamInterface<FaultCase> {};

// A failed save leaves the last good file whole and no temp file; the store
// keeps everything and the next good save writes all of it.
TEST_P(PrefStoreFaultTest, AFailedSaveKeepsThePreviousFileAndTheNextSaveWritesEverything) {
    const FaultCase c = GetParam();
    PrefStore s(dir.file());
    s.setInt("a", 1);
    s.setString("old", "kept");
    ASSERT_TRUE(s.save());
    const std::string before = PrefTestDir::read(dir.file());

    bool failing = true;
    // Reads `failing` by reference, so the same hook can break the chosen step, let it pass and
    // break it again later.
    s.setFaultHook([&](PrefStore::SaveStep step) { return failing && step == c.step ? c.err : 0; });
    LogCapture log;
    s.setInt("a", 2);
    s.setFloat("b", 0.75f);
    EXPECT_FALSE(s.save());
    // The changes go on between failed saves: an overwrite, a new float, a deletion and a new int.
    // The good save further down must contain the sum of them and not just the latest.
    s.deleteKey("old");
    s.setInt("c", 3);
    EXPECT_FALSE(s.save());
    EXPECT_FALSE(s.save());
    // Three failed saves belong to one streak and log one message.
    EXPECT_EQ(log.count("failed"), 1) << log.text();
    EXPECT_TRUE(s.dirty());
    EXPECT_FALSE(std::filesystem::exists(dir.file() + ".tmp"));
    // When syncing the folder fails, the rename has already happened and the new content is in
    // place, so the old bytes can be expected for the earlier steps alone.
    if (!c.fileChanges) {
        EXPECT_EQ(PrefTestDir::read(dir.file()), before);
    }
    {
        PrefStore disk(dir.file());
        // Holds for every step: old or new, the file must be complete JSON and never a mixture.
        EXPECT_TRUE(nlohmann::json::parse(PrefTestDir::read(dir.file()), nullptr, false).is_object());
        if (!c.fileChanges) {
            EXPECT_EQ(disk.getInt("a", 0), 1);
        }
    }

    failing = false;
    EXPECT_TRUE(s.save());
    EXPECT_FALSE(s.dirty());
    // Recovery is logged as well, which closes the streak.
    EXPECT_TRUE(log.contains("works again"));
    PrefStore disk(dir.file());
    EXPECT_EQ(disk.getInt("a", 0), 2);
    EXPECT_EQ(disk.getFloat("b", 0.0f), 0.75f);
    EXPECT_EQ(disk.getInt("c", 0), 3);
    EXPECT_FALSE(disk.hasKey("old"));

    // A new streak logs again.
    failing = true;
    s.setInt("a", 4);
    EXPECT_FALSE(s.save());
    // One message from the first streak and one from this one.
    EXPECT_EQ(log.count("failed"), 2);
}

// Covers the steps from opening the temp file to syncing the folder, each with an error number of
// its kind. Only the last one comes after the rename and is marked so.
INSTANTIATE_TEST_SUITE_P(EverySaveStep, PrefStoreFaultTest,
                         ::testing::Values(FaultCase{PrefStore::SaveStep::Open, EACCES, false},
                                           FaultCase{PrefStore::SaveStep::Write, ENOSPC, false},
                                           FaultCase{PrefStore::SaveStep::Sync, EIO, false},
                                           FaultCase{PrefStore::SaveStep::Close, EIO, false},
                                           FaultCase{PrefStore::SaveStep::Rename, EXDEV, false},
                                           FaultCase{PrefStore::SaveStep::SyncFolder, EIO, true}),
                         faultCaseName);

// The same through a real refusal of the kernel: a file size limit makes the
// write fail part way, as a full disk does.
TEST_F(PrefStoreTest, ARealShortWriteKeepsThePreviousFile) {
    PrefStore s(dir.file());
    s.setInt("a", 1);
    ASSERT_TRUE(s.save());
    const std::string before = PrefTestDir::read(dir.file());
    // Four times the limit set below, so the write is bound to run into it.
    s.setString("big", std::string(4096, 'x'));

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when the limit is exceeded. Ignored, it lets the
    // write fail with an error that the store can handle.
    auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, which lets an ordinary process raise
    // the soft one again afterwards.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is stored and checked later: the limit and the signal handling apply to the whole
    // process, so they are restored before a check can fail and print.
    bool saved = s.save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(saved);
    EXPECT_EQ(PrefTestDir::read(dir.file()), before);
    EXPECT_FALSE(std::filesystem::exists(dir.file() + ".tmp"));
    // The same store tries again without a new change, which shows that the failed save kept the
    // long string pending.
    EXPECT_TRUE(s.save());
    PrefStore disk(dir.file());
    EXPECT_EQ(disk.getString("big").size(), 4096u);
}

} // namespace
} // namespace rm
