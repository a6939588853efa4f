// Kills a process that is saving the store, over and over, at seeded random
// moments, and checks after each kill that the file on disk is exactly the
// state of the last save the writer reported, or of the one after it (the
// kill can land between a save and its report).

#include "PrefTestDir.h"

#include "platform/engine/core/Log.h"
#include "platform/engine/prefs/PrefStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace rm {
namespace {

constexpr int kKeys = 16;

std::string intKey(int64_t seq) { return "k" + std::to_string(seq % kKeys); }
std::string stringKey(int64_t seq) { return "s" + std::to_string(seq % 4); }
std::string stringValue(int64_t seq) { return "value " + std::to_string(seq) + std::string(size_t(seq % 97), '#'); }

// The writer: continues the sequence found in the file, saves after every
// step and reports each committed step number on the pipe.
[[noreturn]] void writer(const std::string& path, int out) {
    Log::setConsoleEnabled(false);
    PrefStore store(path);
    int64_t seq = store.getInt("seq", 0);
    for (int i = 0; i < 1'000'000; ++i) {
        ++seq;
        store.setInt(intKey(seq), int(seq));
        store.setString(stringKey(seq), stringValue(seq));
        store.setFloat("f", float(seq) * 0.5f);
        store.setInt("seq", int(seq));
        if (store.save() && ::write(out, &seq, sizeof seq) != sizeof seq) break;
    }
    ::_exit(0);
}

// The file holds exactly the state after step `seq`.
void expectStateAfter(const PrefStore& s, int64_t seq) {
    ASSERT_EQ(s.getInt("seq", -1), seq);
    if (seq == 0) {
        EXPECT_EQ(s.size(), 0u);
        return;
    }
    for (int j = 0; j < kKeys; ++j) {
        int64_t last = seq - ((seq - j) % kKeys + kKeys) % kKeys;
        EXPECT_EQ(s.getInt("k" + std::to_string(j), 0), last > 0 ? int(last) : 0) << j;
    }
    for (int j = 0; j < 4; ++j) {
        int64_t last = seq - ((seq - j) % 4 + 4) % 4;
        EXPECT_EQ(s.getString("s" + std::to_string(j)), last > 0 ? stringValue(last) : "") << j;
    }
    EXPECT_EQ(s.getFloat("f", -1.0f), float(seq) * 0.5f);
}

TEST(PrefStoreCrashTest, KilledWritersNeverLoseACommittedSave) {
    test::PrefTestDir dir;
    const std::string path = dir.file();
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> savesFirst(0, 4);
    std::uniform_int_distribution<int> delayUs(0, 3000);

    int64_t committed = 0;  // highest step the writers reported
    int killsMidRun = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writer(path, fds[1]);
        }
        ::close(fds[1]);
        int64_t seq = 0;
        auto take = [&] {
            if (::read(fds[0], &seq, sizeof seq) != sizeof seq) return false;
            EXPECT_EQ(seq, committed + 1);
            committed = seq;
            return true;
        };
        // Let the writer get a few saves in (however slow this build is),
        // then kill it somewhere inside a later one.
        for (int n = savesFirst(rng); n > 0 && take(); --n) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        killsMidRun += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        while (take()) {
        }
        ::close(fds[0]);

        std::string text = test::PrefTestDir::read(path);
        if (committed == 0 && text.empty()) continue;  // killed before the first save
        ASSERT_TRUE(nlohmann::json::parse(text, nullptr, false).is_object()) << text;
        LogCapture log;
        PrefStore s;
        ASSERT_TRUE(s.open(path));
        EXPECT_FALSE(log.contains("could not be read"));
        int64_t onDisk = s.getInt("seq", 0);
        ASSERT_TRUE(onDisk == committed || onDisk == committed + 1) << onDisk << " vs " << committed;
        expectStateAfter(s, onDisk);
        committed = onDisk;
    }
    EXPECT_EQ(killsMidRun, 50);
    EXPECT_GT(committed, 50);
    for (const std::string& name : dir.others()) EXPECT_EQ(name, "prefs.json.tmp");
}

} // namespace
} // namespace rm
