#pragma once
// The game's log: levels, a console, a file copy and test sinks.
//
// Debug lines are the game's chatter (shown with --verbose); errors always
// show. Every line also goes to the log file when one is open, and to any
// sink a test adds. `once` logs a given key a single time per run, for
// faults that would otherwise repeat every frame.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace rm {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void write(LogLevel level, std::string_view text);
    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }

    template <class... A> static void debugf(fmt::format_string<A...> f, A&&... a) { debug(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void infof(fmt::format_string<A...> f, A&&... a) { info(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void warningf(fmt::format_string<A...> f, A&&... a) { warning(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A> static void errorf(fmt::format_string<A...> f, A&&... a) { error(fmt::format(f, std::forward<A>(a)...)); }

    // Logs `text` only the first time `key` is seen in this run.
    static void once(LogLevel level, const std::string& key, std::string_view text);

    // Lowest level printed on the console (Info by default, Debug with --verbose).
    static void setConsoleLevel(LogLevel level);
    static void setConsoleEnabled(bool on);
    // Opens (appends to) the file copy; false when it cannot be opened.
    static bool openFile(const std::string& path);
    static void closeFile();

    // Returns an id for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int id);
    static void resetOnce();
};

// Captures every line while alive; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::string& text() const { return m_text; }
    bool contains(std::string_view s) const { return m_text.find(s) != std::string::npos; }
    int count(std::string_view s) const;
    void clear() { m_text.clear(); }

private:
    int m_id;
    std::string m_text;
};

} // namespace rm
