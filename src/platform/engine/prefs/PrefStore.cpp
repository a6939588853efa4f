/*
 * Keeps typed preferences in memory and stores them as one JSON document with an int, a float and
 * a string section. open() loads the file into m_values; getters read only that map, setters go
 * through put(), which marks the store dirty, and save() serializes the map and hands the text to
 * AtomicFile::write(). A file that cannot be read is moved aside, and if that fails m_blocked
 * keeps save() from overwriting it. open() already acts on m_readOnly, so the flag must be right
 * before it runs.
 */
#include "platform/engine/prefs/PrefStore.h"

#include "platform/engine/core/BoundedFile.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/JsonReader.h"
#include "platform/engine/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rm {
namespace {

// parse() accepts this number alone. Raising it without teaching parse() the old layout makes
// open() treat existing files as unreadable.
constexpr int kFormatVersion = 1;

// Decodes each sequence to its code point, because the bit patterns alone do not rule out bad
// forms. E2 82 AC gives 0x2, then 0x82, then 0x20AC and passes; C0 80 gives 0, below the two-byte
// minimum of 0x80, and fails.
bool validUtf8(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len = 0;
        uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) len = 2, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) len = 3, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) len = 4, cp = c & 0x07;
        else return false;
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + len > n) return false;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000)) return false;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

void appendQuoted(std::string& out, std::string_view s) {
    out += '"';
    // Nearly every key and value needs no escaping: check it all in one
    // branch-free pass, then copy it whole.
    bool plain = true;
    for (char ch : s) {
        // char may be signed; without the cast, bytes of 0x80 and up would look like control
        // characters and be escaped.
        const auto c = static_cast<unsigned char>(ch);
        plain &= (c >= 0x20) & (c != '"') & (c != '\\');
    }
    if (plain) {
        out.append(s);
        out += '"';
        return;
    }
    size_t run = 0;  // start of the stretch that needs no escaping
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        // Copies the clean stretch before this character, then restarts after it. For a"b that is
        // a, then the escaped quote, and the append after the loop adds b.
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: fmt::format_to(std::back_inserter(out), "\\u{:04x}", unsigned(c));
        }
    }
    out.append(s.data() + run, s.size() - run);
    out += '"';
}

std::string folderOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? std::string(".") : dir;
}

} // namespace

PrefStore::PrefStore(std::string path) { open(std::move(path)); }

// Unsaved changes get a last save here. The service slot is cleared only if it still names this
// store, so another store registered since then is left alone.
PrefStore::~PrefStore() {
    if (m_dirty && !m_path.empty()) save();
    if (Engine* e = Engine::current(); e && e->service<PrefStore>() == this) e->setService<PrefStore>(nullptr);
}

PrefStore* PrefStore::active() {
    Engine* e = Engine::current();
    return e ? e->service<PrefStore>() : nullptr;
}

bool PrefStore::open(std::string path) {
    // Saves changes to the old file while m_path still names it; the lines below then reset the
    // state for the new one.
    if (m_dirty && !m_path.empty()) save();
    m_path = std::move(path);
    m_values.clear();
    m_dirty = false;
    m_failing = false;
    m_blocked = false;
    m_failedSaves = 0;

    std::error_code ec;
    // A read-only store must not touch the folder: the temps found there may belong to the copy
    // that is writing.
    if (!m_readOnly) {
        std::filesystem::create_directories(folderOf(m_path), ec);
        AtomicFile::removeStaleTemps(m_path);
    }

    std::string text;
    int err = BoundedFile::read(m_path, text, kMaxFileBytes);
    // No file yet is a normal first start: the store is empty and open() succeeds.
    if (err == ENOENT) return true;
    if (err != 0) {
        moveAside(BoundedFile::describe(err, kMaxFileBytes).c_str());
        return false;
    }
    if (!parse(text)) {
        // parse() writes into m_values as it goes, so a failure in a later section leaves entries
        // from earlier ones to be cleared.
        m_values.clear();
        moveAside("not a preference file");
        return false;
    }
    return true;
}

// Decides what later saves may do with an unreadable file. Once it has been renamed, its path is
// free and saving works as usual; otherwise the store is blocked until the next open().
void PrefStore::moveAside(const char* why) {
    if (m_readOnly) {
        // Another copy owns the file: leave it be, and never save over it.
        m_blocked = true;
        Log::warningf("prefs: {} could not be read ({}); starting from defaults, read-only", m_path, why);
        return;
    }
    int err = 0;
    std::string aside = AtomicFile::setAside(m_path, err);
    if (!aside.empty()) {
        Log::warningf("prefs: {} could not be read ({}); kept as {}, starting from defaults", m_path, why, aside);
        return;
    }
    // Saving now would overwrite the only copy of whatever the file holds.
    m_blocked = true;
    Log::errorf("prefs: {} could not be read ({}) nor moved aside ({}); progress will not be saved", m_path, why,
                std::strerror(err));
}

bool PrefStore::parse(const std::string& text) {
    nlohmann::json doc;
    std::string error;
    if (!JsonReader::parse(text, doc, error, kMaxDepth, kMaxFileBytes) || !doc.is_object()) return false;
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<int64_t>() != kFormatVersion)
        return false;

    int dropped = 0;
    // Hands each entry of one section to take(). A missing section is fine, a section that is not
    // an object rejects the whole file, and an entry that take() refuses is only counted as
    // dropped.
    auto section = [&](const char* name, auto&& take) {
        auto it = doc.find(name);
        if (it == doc.end()) return true;
        if (!it->is_object()) return false;
        for (auto& [key, v] : it->items())
            if (!take(key, v)) ++dropped;
        return true;
    };
    bool ok = section("int", [&](const std::string& key, const nlohmann::json& v) {
        if (!v.is_number_integer()) return false;
        // Unsigned and signed 64-bit values both land here; keep what fits.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            // Checked as unsigned before narrowing: 3000000000 is above 2147483647, so it is
            // dropped rather than wrapped to a negative number.
            if (u > uint64_t(std::numeric_limits<int>::max())) return false;
            m_values[key] = int(u);
            return true;
        }
        auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        m_values[key] = int(i);
        return true;
    });
    ok = ok && section("float", [&](const std::string& key, const nlohmann::json& v) {
        // Whole numbers are accepted too, so a hand-written 1 in this section loads as 1.0.
        if (!v.is_number()) return false;
        // The shortest text of FLT_MAX reads back as a double a hair above
        // it; anything that rounds to a finite float is taken.
        constexpr double kMax = double(std::numeric_limits<float>::max());
        // FLT_MAX is 2^128 - 2^104 and the next step up would be 2^128. Adding 2^103 gives the
        // midpoint, from which a double rounds to infinity; anything below it is clamped to
        // FLT_MAX.
        const double kLimit = kMax + std::ldexp(1.0, 103);
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) >= kLimit) return false;
        m_values[key] = float(std::clamp(d, -kMax, kMax));
        return true;
    });
    ok = ok && section("string", [&](const std::string& key, const nlohmann::json& v) {
        if (!v.is_string()) return false;
        m_values[key] = v.get<std::string>();
        return true;
    });
    if (!ok) return false;

    if (dropped > 0) {
        // Keep the original bytes: the next save rewrites the file without
        // the entries we could not take.
        std::string aside = AtomicFile::asideName(m_path);
        std::error_code ec;
        // Nothing is copied in a read-only run; the error set here makes the warning say the
        // original was kept nowhere.
        if (m_readOnly) ec = std::make_error_code(std::errc::read_only_file_system);
        else std::filesystem::copy_file(m_path, aside, ec);
        Log::warningf("prefs: {} held {} unusable entr{}, read as defaults (original kept as {})", m_path, dropped,
                      dropped == 1 ? "y" : "ies", ec ? std::string("nowhere: ") + ec.message() : aside);
    }
    return true;
}

int PrefStore::getInt(std::string_view key, int def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    // There is no conversion between types: a key stored as a float or string reads as def here,
    // just like a missing one.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float PrefStore::getFloat(std::string_view key, float def) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PrefStore::getString(std::string_view key, std::string_view def) const {
    auto it = m_values.find(key);
    if (it != m_values.end())
        if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

// The common path of the setters. Returns false only for a key that is not UTF-8, which could not
// be written as valid JSON; storing an equal value counts as success.
template <class T> bool PrefStore::put(std::string_view key, T value) {
    if (!validUtf8(key)) {
        Log::once(LogLevel::Warning, "prefs.badkey", "prefs: a key that is not valid UTF-8 was refused");
        return false;
    }
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        // The alternative is named outright, so the stored type is the setter's own and not left
        // to the variant's conversion rules.
        m_values.emplace(std::string(key), Value(std::in_place_type<T>, std::move(value)));
        m_dirty = true;
        return true;
    }
    // An equal value of the same type leaves the store clean, so repeated sets cause no disk
    // write. A value of another type replaces both the old value and its type.
    if (const T* old = std::get_if<T>(&it->second); old && *old == value) return true;
    it->second = Value(std::in_place_type<T>, std::move(value));
    m_dirty = true;
    return true;
}

bool PrefStore::setInt(std::string_view key, int value) { return put(key, value); }

bool PrefStore::setFloat(std::string_view key, float value) {
    // JSON has no spelling for NaN or infinity, so such a value could not be read back.
    if (!std::isfinite(value)) {
        Log::once(LogLevel::Warning, "prefs.nonfinite." + std::string(key),
                  fmt::format("prefs: a non-finite value for {} was refused", key));
        return false;
    }
    return put(key, value);
}

bool PrefStore::setString(std::string_view key, std::string_view value) {
    // Strings are written out byte for byte apart from escapes, so bad UTF-8 has to be stopped
    // here.
    if (!validUtf8(value)) {
        Log::once(LogLevel::Warning, "prefs.badstring." + std::string(key),
                  fmt::format("prefs: a value for {} that is not valid UTF-8 was refused", key));
        return false;
    }
    return put(key, std::string(value));
}

bool PrefStore::hasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

PrefStore::Type PrefStore::typeOf(std::string_view key) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return Type::None;
    if (std::holds_alternative<int>(it->second)) return Type::Int;
    if (std::holds_alternative<float>(it->second)) return Type::Float;
    return Type::String;
}

void PrefStore::deleteKey(std::string_view key) {
    auto it = m_values.find(key);
    // Deleting a missing key must not mark the store dirty, or the next save would rewrite an
    // unchanged file.
    if (it == m_values.end()) return;
    m_values.erase(it);
    m_dirty = true;
}

void PrefStore::deleteAll() {
    if (m_values.empty()) return;
    m_values.clear();
    m_dirty = true;
}

void PrefStore::serialize(std::string& out) const {
    // One walk over the keys, each type into its own section; the sections
    // are joined at the end.
    out.clear();
    // Scratch buffers kept as members; clearing them stops the previous save's text from leaking
    // into this one.
    m_floats.clear();
    m_strings.clear();
    fmt::format_to(std::back_inserter(out), "{{\n\"version\": {},\n\"int\": {{", kFormatVersion);
    // Each section's separator starts as a bare line break and gains a comma after its first
    // entry, so no comma leads or trails.
    const char* sep[3] = {"\n  ", "\n  ", "\n  "};
    for (auto& [key, v] : m_values) {
        if (const int* i = std::get_if<int>(&v)) {
            out += sep[0];
            sep[0] = ",\n  ";
            appendQuoted(out, key);
            out += ": ";
            fmt::format_int text(*i);
            out.append(text.data(), text.size());
        } else if (const float* f = std::get_if<float>(&v)) {
            m_floats += sep[1];
            sep[1] = ",\n  ";
            appendQuoted(m_floats, key);
            m_floats += ": ";
            // Shortest text that reads back as the same float, always with a
            // point or exponent so "-0.0" stays a float and keeps its sign.
            char text[32];
            // format_to_n adds no terminating zero, so the length comes from the returned end.
            auto end = fmt::format_to_n(text, sizeof text, "{}", *f).out;
            std::string_view written(text, size_t(end - text));
            m_floats += written;
            // A value written as "1" becomes "1.0" and "-0" becomes "-0.0", while "1e+10" is left
            // alone.
            if (written.find_first_of(".e") == std::string_view::npos) m_floats += ".0";
        } else {
            m_strings += sep[2];
            sep[2] = ",\n  ";
            appendQuoted(m_strings, key);
            m_strings += ": ";
            appendQuoted(m_strings, std::get<std::string>(v));
        }
    }
    // The int section goes straight into out, which also holds the header, so its emptiness is
    // read from the separator: it starts with a comma once an entry has been written.
    bool anyInt = sep[0][0] == ',';
    out += anyInt ? "\n}" : "}";
    auto section = [&](const char* head, const std::string& body) {
        out += head;
        out += body;
        out += body.empty() ? "}" : "\n}";
    };
    section(",\n\"float\": {", m_floats);
    section(",\n\"string\": {", m_strings);
    out += "\n}\n";
}

// Writes the store if it has changes. The order of checks matters: a blocked store reports failure
// even when clean, while a read-only one fails only if changes would be lost. After a failed write
// m_dirty stays set, so the next call tries again.
bool PrefStore::save() {
    if (m_readOnly) {
        if (m_dirty)
            Log::once(LogLevel::Warning, "prefs.readonly." + m_path,
                      fmt::format("prefs: {} is open read-only in this run; changes are not saved", m_path));
        return !m_dirty;
    }
    if (m_blocked) {
        Log::once(LogLevel::Error, "prefs.blocked." + m_path,
                  fmt::format("prefs: not saving over {}, which could not be read nor moved aside", m_path));
        // m_failedSaves counts runs of failures, not calls: three failed saves in a row add 1, and
        // a success in between starts a new run.
        if (!m_failing) ++m_failedSaves;
        m_failing = true;
        return false;
    }
    if (!m_dirty) return true;
    if (m_path.empty()) {
        Log::once(LogLevel::Error, "prefs.nopath", "prefs: the store has no file; nothing is saved");
        return false;
    }

    serialize(m_buffer);
    AtomicFile::Failure failure;
    bool ok = false;
    // Uses the same limit as the read in open().
    if (m_buffer.size() > kMaxFileBytes) {
        // A file the next start would refuse to read is no save at all.
        failure = {SaveStep::Write, EFBIG};
    } else {
        ok = AtomicFile::write(m_path, m_buffer, failure, m_fault);
    }
    if (!ok) {
        if (!m_failing) {
            ++m_failedSaves;
            // Logged only for the first failure of a run, so a save retried often does not flood
            // the log. A SyncFolder failure gets its own wording because the rename has already
            // happened by then.
            Log::errorf("prefs: saving {} failed at {} ({}); {}", m_path, AtomicFile::stepName(failure.step),
                        std::strerror(failure.error),
                        failure.step == SaveStep::SyncFolder ? "the new file may not survive a power cut"
                                                             : "the previous file is kept");
        }
        m_failing = true;
        return false;
    }
    if (m_failing) Log::infof("prefs: saving {} works again", m_path);
    m_failing = false;
    m_dirty = false;
    return true;
}

} // namespace rm
