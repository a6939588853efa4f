// What a setter of the progress record costs: one value set and the store
// saved (serialise, temp file, write, fsync, rename, folder fsync), beside
// the same system calls on the same bytes done by hand. The ratio is the
// store's own overhead. REDMESA_BENCH_DIR picks the disk (default: the
// system temp folder).

#include "platform/engine/core/Log.h"
#include "platform/engine/prefs/PrefStore.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// An empty variable counts as unset, and the folder is new on each call, so benchmarks never share
// files. mkdtemp writes the final name over the X's in place, which is why it gets the string's
// own buffer. Each caller removes its folder itself.
std::string benchDir() {
    const char* env = std::getenv("REDMESA_BENCH_DIR");
    std::filesystem::path base = env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path();
    std::string tmpl = (base / "redmesa-bench-prefs-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    return tmpl;
}

// A record shaped like the game's: level keys per campaign, guns, settings.
void fill(rm::PrefStore& s, int keys) {
    // The four kinds take turns, so 20 keys give five of each. Key 5 becomes Level5BestTime = 35
    // and key 7 becomes Layout7Scale = 0.82.
    for (int i = 0; i < keys; ++i) {
        switch (i % 4) {
        case 0: s.setInt("Level" + std::to_string(i) + "Stars", i % 4); break;
        case 1: s.setInt("Level" + std::to_string(i) + "BestTime", 30 + i); break;
        case 2: s.setString("CurrentSherifLevel" + std::to_string(i) + "Status", "Unlocked"); break;
        case 3: s.setFloat("Layout" + std::to_string(i) + "Scale", 0.75f + 0.01f * float(i)); break;
        }
    }
}

void BM_StoreSetAndSave(benchmark::State& state) {
    const std::string dir = benchDir();
    {
        rm::PrefStore store(dir + "/prefs.json");
        fill(store, int(state.range(0)));
        // An untimed first save, so every timed one replaces an existing file.
        store.save();
        int cash = 0;
        for (auto _ : state) {
            // The value changes on each pass, so no save repeats the record before it.
            store.setInt("PlayerTotalCash", ++cash);
            if (!store.save()) state.SkipWithError("save failed");
        }
        state.counters["bytes"] = double(std::filesystem::file_size(dir + "/prefs.json"));
    }
    // The inner block has already destroyed the store, so its destructor ran while the folder
    // still existed.
    std::filesystem::remove_all(dir);
}

// The order gives the durability: the data is synced before the rename, so the final name never
// points at unwritten contents, and the folder is synced after it, so the new name itself survives
// a power loss.
bool bareSave(const std::string& path, const std::string& tmp, const std::string& folder, const std::string& bytes) {
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    // The call stands left of &&, so it runs even after a short write; close below does the same,
    // which keeps the descriptor from leaking.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // Here ok comes first: after any failure the rename is skipped and the old file stays in
    // place.
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && dfd >= 0 && ::fsync(dfd) == 0;
    if (dfd >= 0) ::close(dfd);
    return ok;
}

void BM_BareWriteFsyncRename(benchmark::State& state) {
    const std::string dir = benchDir();
    const std::string path = dir + "/prefs.json";
    std::string bytes;
    {
        // The store writes the file once and its bytes are read back, so the bare loop handles a
        // record of the same shape and size.
        rm::PrefStore store(path);
        fill(store, int(state.range(0)));
        store.setInt("PlayerTotalCash", 1);
        store.save();
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    for (auto _ : state)
        if (!bareSave(path, path + ".tmp", dir, bytes)) state.SkipWithError("bare save failed");
    state.counters["bytes"] = double(bytes.size());
    std::filesystem::remove_all(dir);
}

// The CPU part alone: a save that stops before the temp file opens.
void BM_StoreSetAndSerialize(benchmark::State& state) {
    const std::string dir = benchDir();
    rm::Log::setConsoleEnabled(false);
    {
        rm::PrefStore store(dir + "/prefs.json");
        fill(store, int(state.range(0)));
        // The hook answers every step with an error, so each save is expected to fail and its
        // result is only kept from being optimised away.
        store.setFaultHook([](rm::PrefStore::SaveStep) { return EIO; });
        int cash = 0;
        for (auto _ : state) {
            store.setInt("PlayerTotalCash", ++cash);
            benchmark::DoNotOptimize(store.save());
        }
        store.deleteAll();
        store.setFaultHook(nullptr);
    }
    rm::Log::setConsoleEnabled(true);
    std::filesystem::remove_all(dir);
}

// Both in turn in one loop, so a busy disk slows both alike; the ratio
// counter is the figure to watch.
void BM_StoreVsBare(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    // Separate folders, so neither side's rename or folder sync touches the other's entries.
    const std::string storeDir = benchDir(), bareDir = benchDir();
    const std::string barePath = bareDir + "/prefs.json";
    double storeSeconds = 0, bareSeconds = 0;
    {
        rm::PrefStore store(storeDir + "/prefs.json");
        fill(store, int(state.range(0)));
        store.setInt("PlayerTotalCash", 1);
        store.save();
        std::ifstream in(storeDir + "/prefs.json", std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        int cash = 1;
        for (auto _ : state) {
            auto t0 = Clock::now();
            store.setInt("PlayerTotalCash", ++cash);
            bool ok = store.save();
            auto t1 = Clock::now();
            // bareSave comes first in the &&, so it is timed even when the store's save failed.
            ok = bareSave(barePath, barePath + ".tmp", bareDir, bytes) && ok;
            auto t2 = Clock::now();
            if (!ok) state.SkipWithError("save failed");
            storeSeconds += std::chrono::duration<double>(t1 - t0).count();
            bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
    }
    // With 100 iterations, 0.012 s in the store and 0.010 s bare give 120 us, 100 us and a ratio
    // of 1.2.
    const double n = double(state.iterations());
    state.counters["store_us"] = storeSeconds / n * 1e6;
    state.counters["bare_us"] = bareSeconds / n * 1e6;
    state.counters["ratio"] = bareSeconds > 0 ? storeSeconds / bareSeconds : 0;
    std::filesystem::remove_all(storeDir);
    std::filesystem::remove_all(bareDir);
}

// Wall time is used where the loop waits on fsync, since that waiting costs almost no CPU time;
// the serialise benchmark keeps the default CPU time.
BENCHMARK(BM_StoreSetAndSave)->Arg(20)->Arg(200)->Arg(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareWriteFsyncRename)->Arg(20)->Arg(200)->Arg(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreSetAndSerialize)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoreVsBare)->Arg(20)->Arg(200)->Arg(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
