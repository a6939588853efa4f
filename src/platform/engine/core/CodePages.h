#pragma once
// The resident pages of a shared library's machine code, given back to the
// kernel while the library is idle. A library's code is mapped from its
// file: dropped, its pages stay in the system's file cache and come back
// on the next call into them (a minor fault a page, no disk read), the
// same bytes. Only mappings that are read and run, never written, are
// touched, and only while each of their resident pages is still the
// file's, so nothing a process changed in them is lost. Linux only;
// elsewhere nothing is dropped.

#include <cstddef>
#include <string_view>

namespace rm {

class CodePages {
public:
    // Drops the resident code pages of every library whose path contains
    // `library`; the bytes of code mapped (resident or not) that were given
    // back, 0 when none matched.
    static size_t release(std::string_view library);
    // The process's resident size in bytes (0 where it cannot be read).
    static size_t residentBytes();
};

} // namespace rm
