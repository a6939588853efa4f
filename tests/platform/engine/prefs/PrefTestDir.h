/*
 * Makes a uniquely named directory under the system's temp path on construction and deletes it
 * with all its contents on destruction. Tests build paths with file(), store or fetch raw bytes
 * through the static helpers, and call others() to see what else lies beside prefs.json.
 */
#pragma once
// A private folder per test for preference files, removed afterwards.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rm::test {

class PrefTestDir {
public:
    PrefTestDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "redmesa-prefs-XXXXXX").string();
        // mkdtemp fills in the X's in place, so tmpl is a real path only on success; on failure
        // m_dir stays empty and the destructor removes nothing.
        if (mkdtemp(tmpl.data())) m_dir = tmpl;
    }
    ~PrefTestDir() {
        std::error_code ec;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
    }
    // Two copies would share one folder, and the first to go would delete it under the other.
    PrefTestDir(const PrefTestDir&) = delete;
    PrefTestDir& operator=(const PrefTestDir&) = delete;

    const std::string& dir() const { return m_dir; }
    std::string file(const std::string& name = "prefs.json") const { return m_dir + "/" + name; }

    // Names in the folder, sorted, except `prefs.json` itself.
    std::vector<std::string> others() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(m_dir))
            if (e.path().filename() != "prefs.json") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

private:
    std::string m_dir;
};

} // namespace rm::test
