#include "platform/engine/core/CodePages.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#ifdef __linux__
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace rm {
namespace {

#ifdef __linux__
// Whether every resident page of [lo, hi) is still the file's: a page the
// process wrote (a text relocation, a debugger's breakpoint) is its own
// copy, and dropping it would lose the change. The kernel's page map marks
// a present page that is not the file's own without bit 61.
bool onlyFilePages(int pagemap, unsigned long lo, unsigned long hi) {
    const unsigned long page = static_cast<unsigned long>(sysconf(_SC_PAGESIZE));
    uint64_t entries[512];
    for (unsigned long at = lo; at < hi;) {
        const size_t n = std::min<size_t>(std::size(entries), (hi - at) / page);
        const ssize_t got = pread(pagemap, entries, n * sizeof(uint64_t), off_t(at / page * sizeof(uint64_t)));
        if (got <= 0) return false;
        for (size_t i = 0; i < size_t(got) / sizeof(uint64_t); ++i) {
            const bool present = entries[i] >> 63 & 1, fileOrShared = entries[i] >> 61 & 1;
            if (present && !fileOrShared) return false;
        }
        at += size_t(got) / sizeof(uint64_t) * page;
    }
    return true;
}
#endif

} // namespace

size_t CodePages::release(std::string_view library) {
#ifdef __linux__
    if (library.empty()) return 0;
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return 0;
    const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pagemap < 0) {
        std::fclose(maps);
        return 0;
    }
    size_t dropped = 0;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long lo = 0, hi = 0;
        char perms[8] = {};
        int pathAt = 0;
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &lo, &hi, perms, &pathAt) < 3 || pathAt <= 0) continue;
        // Code only: a private mapping that is read and run but never
        // written holds the file's bytes and nothing else.
        if (std::strcmp(perms, "r-xp") != 0) continue;
        std::string_view path(line + pathAt);
        while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.remove_suffix(1);
        if (path.empty() || path.front() != '/' || path.find(library) == std::string_view::npos) continue;
        if (!onlyFilePages(pagemap, lo, hi)) continue;
        if (madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_DONTNEED) == 0) dropped += hi - lo;
    }
    close(pagemap);
    std::fclose(maps);
    return dropped;
#else
    (void)library;
    return 0;
#endif
}

size_t CodePages::residentBytes() {
#ifdef __linux__
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long size = 0, resident = 0;
    const bool ok = std::fscanf(statm, "%lu %lu", &size, &resident) == 2;
    std::fclose(statm);
    return ok ? size_t(resident) * size_t(sysconf(_SC_PAGESIZE)) : 0;
#else
    return 0;
#endif
}

} // namespace rm
