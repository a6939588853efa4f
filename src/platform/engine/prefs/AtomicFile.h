#pragma once
// The one careful way the game replaces a file of the user's (the store,
// settings.json): the bytes go to a temp file of a name no other writer
// uses, are synced, renamed over the old file, and the folder is synced. A
// crash at any moment leaves the old file or the new one, never a torn one,
// and a failed write leaves the old file as it was.

#include <functional>
#include <string>
#include <string_view>

namespace rm {

class AtomicFile {
public:
    enum class Step { Open, Write, Sync, Close, Rename, SyncFolder };
    // Returns 0 to let the step run, or an errno value to fail it as if the
    // system call had. A failed Write first writes half of the bytes, like
    // a disk filling up part way.
    using FaultHook = std::function<int(Step)>;

    struct Failure {
        Step step = Step::Open;
        int error = 0;
    };

    // True when `path` now holds `bytes`; else `failure` says where it broke
    // (after a failed SyncFolder the new file is in place but may not
    // survive a power cut).
    static bool write(const std::string& path, std::string_view bytes, Failure& failure, const FaultHook& fault = {});
    static const char* stepName(Step step);

    // Renames `path` to `<path>.corrupt-<unixtime>[-n]`; the new name, or
    // empty with errno in `error`.
    static std::string setAside(const std::string& path, int& error);
    // A free name for setAside.
    static std::string asideName(const std::string& path);
    // Temp files of `path` that a killed writer left behind. Only the
    // folder's one writer may call this.
    static int removeStaleTemps(const std::string& path);
};

} // namespace rm
