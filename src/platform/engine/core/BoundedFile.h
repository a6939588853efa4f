#pragma once
// Reading a file that came from outside the game (user folders, data files):
// only a regular file, and only up to a size we chose. A symlink is followed,
// but one into a device or a FIFO is refused without reading or blocking.

#include <cstddef>
#include <string>

namespace rm {

class BoundedFile {
public:
    static constexpr size_t kDefaultMaxBytes = size_t(16) << 20;
    // Results beside the errno values (positive) that read() passes on.
    static constexpr int kNotRegular = -1;
    static constexpr int kTooLarge = -2;

    // 0 when the whole file is in `out`; ENOENT when there is none; else an
    // errno value or one of the codes above (`out` is then empty).
    static int read(const std::string& path, std::string& out, size_t maxBytes = kDefaultMaxBytes);
    // Plain words for a result of read().
    static std::string describe(int result, size_t maxBytes = kDefaultMaxBytes);
};

} // namespace rm
