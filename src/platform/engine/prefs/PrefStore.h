#pragma once
// The persistent preference store: int, float and string values by key, in
// one JSON file. The game saves after nearly every write, so a save is
// cheap: the whole record goes through AtomicFile (a temp file of its own
// name, synced, renamed over the old one, the folder synced). A crash at any
// moment leaves either the old file or the new one, never a torn one.
//
// Rules:
// - Every read takes a default; a missing key, or a key that holds another
//   type, reads as that default.
// - A failed save leaves the previous file whole and keeps the store dirty,
//   so the next save writes everything. One log line per streak of failures.
// - A file that cannot be read or parsed is moved aside as
//   `<file>.corrupt-<unixtime>` and the store starts empty, with one log
//   line. If it cannot be moved aside the store refuses to save over it.
// - Only a regular file of at most kMaxFileBytes is read (no device, FIFO
//   or endless symlink target); a record that would not fit is not saved.
// - A read-only store (a second copy of the game on a folder in use) keeps
//   writes in memory and never touches the file.
// - Keys and strings must be valid UTF-8 and floats finite (JSON holds
//   nothing else); other writes are refused and logged once.
//
// `active()` is the store the game's static operations use: the service of
// the engine whose frame runs (engine.setService<PrefStore>), which the app
// and the test harness set. Main thread only, like everything that touches it.

#include "platform/engine/prefs/AtomicFile.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace rm {

class PrefStore {
public:
    static constexpr size_t kMaxFileBytes = size_t(8) << 20;
    static constexpr int kMaxDepth = 4;

    // The steps of a save, for fault injection in tests.
    using SaveStep = AtomicFile::Step;
    using FaultHook = AtomicFile::FaultHook;

    // An empty store with no file: saves fail until open() gives it one.
    PrefStore() = default;
    // Same as open(path).
    explicit PrefStore(std::string path);
    // Saves pending writes (best effort).
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Loads `path`, replacing what the store holds (pending writes go to the
    // old file first). Returns false when the file existed but could not be
    // used (it is moved aside); a missing file is a fresh, empty store.
    bool open(std::string path);
    const std::string& path() const { return m_path; }

    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;

    // False when the write was refused (invalid UTF-8, non-finite float).
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    enum class Type { None, Int, Float, String };
    Type typeOf(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    size_t size() const { return m_values.size(); }

    // Writes the record to disk when it changed since the last good save.
    // True when the file on disk holds everything the store holds.
    bool save();
    bool dirty() const { return m_dirty; }
    // Inside a streak of failed saves (the player is told once).
    bool failing() const { return m_failing; }
    // Saves that failed since open(); a new streak shows as a new count.
    int failedSaves() const { return m_failedSaves; }

    // Writes stay in memory; save() writes nothing and says so.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool readOnly() const { return m_readOnly; }

    void setFaultHook(FaultHook hook) { m_fault = std::move(hook); }

    // The current engine's store; null without one.
    static PrefStore* active();

private:
    using Value = std::variant<int, float, std::string>;

    std::string m_path;
    std::map<std::string, Value, std::less<>> m_values;
    bool m_dirty = false;
    bool m_failing = false;   // inside a streak of failed saves
    bool m_blocked = false;   // an unreadable file could not be moved aside
    bool m_readOnly = false;
    int m_failedSaves = 0;
    FaultHook m_fault;
    // Reused between saves.
    std::string m_buffer;
    mutable std::string m_floats, m_strings;

    template <class T> bool put(std::string_view key, T value);
    void serialize(std::string& out) const;
    bool parse(const std::string& text);
    void moveAside(const char* why);
};

} // namespace rm
