/*
 * Sends log lines to the console, the open file and the added sinks, in that order. One shared
 * state behind one mutex holds the settings, file, sinks and keys already used by once. Console
 * and file output happen under the lock, while sinks are called after it is released, so a sink
 * can call back into the log without deadlock.
 */
#include "platform/engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <set>

namespace rm {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
    FILE* file = nullptr;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
    std::set<std::string> onceKeys;
};

LogState& state() {
    // Built on first use, so logging works even from another file's static initialisers.
    static LogState s;
    return s;
}

const char* levelName(LogLevel l) {
    switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

} // namespace

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        // The level limits the console alone: at Warning, an Info line is skipped here but still
        // reaches the file and the sinks.
        if (s.consoleEnabled && (level >= s.consoleLevel || level == LogLevel::Error))
            fmt::print(stderr, "[{}] {}\n", levelName(level), text);
        if (s.file) {
            fmt::print(s.file, "[{}] {}\n", levelName(level), text);
            // Flushed on every line so that a crash does not lose the last ones.
            std::fflush(s.file);
        }
        sinks = s.sinks;
    }
    for (auto& [id, sink] : sinks) sink(level, text);
}

void Log::once(LogLevel level, const std::string& key, std::string_view text) {
    {
        // The inner block frees the mutex before write, which locks it again and would otherwise
        // deadlock.
        std::lock_guard lock(state().mutex);
        if (!state().onceKeys.insert(key).second) return;
    }
    write(level, text);
}

void Log::setConsoleLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().consoleLevel = level;
}

void Log::setConsoleEnabled(bool on) {
    std::lock_guard lock(state().mutex);
    state().consoleEnabled = on;
}

bool Log::openFile(const std::string& path) {
    std::lock_guard lock(state().mutex);
    // The old file is closed first, so a failed open leaves no file copy running.
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
    // Non-blocking so a FIFO in its place cannot hold start-up; only a
    // regular file is written to.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) return false;
    struct stat st {};
    // Checks the opened descriptor, not the path, so the file tested is the one written to.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    state().file = ::fdopen(fd, "a");
    // On success the stream owns the descriptor and fclose releases it; only a failed fdopen
    // leaves it to close here.
    if (!state().file) ::close(fd);
    return state().file != nullptr;
}

void Log::closeFile() {
    std::lock_guard lock(state().mutex);
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

int Log::addSink(Sink sink) {
    std::lock_guard lock(state().mutex);
    // Ids only count up, so removing an old id twice cannot hit a newer sink.
    int id = state().nextSink++;
    state().sinks[id] = std::move(sink);
    return id;
}

void Log::removeSink(int id) {
    std::lock_guard lock(state().mutex);
    state().sinks.erase(id);
}

void Log::resetOnce() {
    std::lock_guard lock(state().mutex);
    state().onceKeys.clear();
}

LogCapture::LogCapture() {
    m_id = Log::addSink([this](LogLevel, std::string_view t) {
        m_text.append(t);
        m_text.push_back('\n');
    });
}

LogCapture::~LogCapture() { Log::removeSink(m_id); }

int LogCapture::count(std::string_view s) const {
    int n = 0;
    // Matches do not overlap: "aa" is counted twice in "aaaa".
    for (size_t pos = m_text.find(s); pos != std::string::npos; pos = m_text.find(s, pos + s.size())) ++n;
    return n;
}

} // namespace rm
