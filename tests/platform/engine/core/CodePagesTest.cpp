#include "platform/engine/core/CodePages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace rm {
namespace {

namespace fs = std::filesystem;

// A file mapped as a library maps its code: private, read and run. Each
// page starts with its own number, so a page read back shows whose bytes
// it holds.
class CodePagesTest : public ::testing::Test {
protected:
    static constexpr size_t kPages = 64;
    size_t page = size_t(sysconf(_SC_PAGESIZE));
    fs::path file;
    int fd = -1;

    void SetUp() override {
        // Without a readable page map nothing is ever dropped: nothing to check.
        const int pagemap = open("/proc/self/pagemap", O_RDONLY);
        if (pagemap < 0) GTEST_SKIP() << "this machine gives no page map to read";
        close(pagemap);
        file = fs::temp_directory_path() / ("rm-code-pages-" + std::to_string(getpid()) + ".so");
        std::vector<char> bytes(kPages * page, 'c');
        for (size_t i = 0; i < kPages; ++i) std::memcpy(&bytes[i * page], &i, sizeof i);
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        fd = open(file.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
    }
    void TearDown() override {
        if (fd >= 0) close(fd);
        fs::remove(file);
    }
    char* map(int prot) {
        void* p = mmap(nullptr, kPages * page, prot, MAP_PRIVATE, fd, 0);
        EXPECT_NE(p, MAP_FAILED);
        return static_cast<char*>(p);
    }
    static void touch(const char* p, size_t bytes, size_t step) {
        volatile char sink = 0;
        for (size_t i = 0; i < bytes; i += step) sink = char(sink + p[i]);
    }
    // This process's resident pages of a mapping (the file cache may hold more).
    size_t resident(const char* p) const {
        std::ifstream smaps("/proc/self/smaps");
        std::string line;
        char head[64];
        std::snprintf(head, sizeof head, "%lx-", reinterpret_cast<unsigned long>(p));
        bool inside = false;
        while (std::getline(smaps, line)) {
            if (line.rfind(head, 0) == 0) inside = true;
            else if (inside && line.rfind("Rss:", 0) == 0) return std::stoul(line.substr(4)) * 1024 / page;
        }
        return 0;
    }
};

TEST_F(CodePagesTest, DropsTheResidentCodeOfTheNamedLibraryAndReadsItBackTheSame) {
    char* code = map(PROT_READ | PROT_EXEC);
    touch(code, kPages * page, page);
    ASSERT_EQ(resident(code), kPages);

    EXPECT_EQ(CodePages::release(file.filename().string()), kPages * page);
    EXPECT_EQ(resident(code), 0u);
    for (size_t i = 0; i < kPages; ++i) {
        size_t n = 0;
        std::memcpy(&n, code + i * page, sizeof n);
        EXPECT_EQ(n, i);
        EXPECT_EQ(code[i * page + page - 1], 'c');
    }
    EXPECT_EQ(resident(code), kPages);
    munmap(code, kPages * page);
}

// What the process wrote is its own and stays: a writable mapping, and code
// that was written before it was made read-only again (a text relocation,
// a breakpoint), are left as they are; another library's code too.
TEST_F(CodePagesTest, LeavesWrittenPagesAndOtherLibrariesAlone) {
    char* data = map(PROT_READ | PROT_WRITE);
    char* patched = map(PROT_READ | PROT_WRITE);
    patched[5 * page] = 'p';
    ASSERT_EQ(mprotect(patched, kPages * page, PROT_READ | PROT_EXEC), 0);
    touch(patched, kPages * page, page);
    data[3 * page] = 'w';
    touch(data, kPages * page, page);

    EXPECT_EQ(CodePages::release(file.filename().string()), 0u);
    EXPECT_EQ(data[3 * page], 'w');
    EXPECT_EQ(patched[5 * page], 'p');
    EXPECT_EQ(resident(data), kPages);
    EXPECT_EQ(resident(patched), kPages);

    char* code = map(PROT_READ | PROT_EXEC);
    touch(code, kPages * page, page);
    EXPECT_EQ(CodePages::release("rm-no-such-library"), 0u);
    EXPECT_EQ(CodePages::release(""), 0u);
    EXPECT_EQ(resident(code), kPages);
    munmap(code, kPages * page);
    munmap(data, kPages * page);
    munmap(patched, kPages * page);
}

TEST(CodePages, ReadsTheProcesssResidentSize) {
    const size_t before = CodePages::residentBytes();
    EXPECT_GT(before, 0u);
    std::vector<char> block(32u << 20, 1);
    EXPECT_GE(CodePages::residentBytes(), before + (30u << 20));
}

} // namespace
} // namespace rm
