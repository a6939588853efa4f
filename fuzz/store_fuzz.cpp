// The store's file on any bytes, read the way the game reads it (read-only,
// so nothing is moved aside); what it took is saved and reads back the same.
#include "platform/engine/prefs/PrefStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {
std::string folder() {
    static std::string dir = [] {
        // tmpfs where there is one: the store syncs every save.
        std::string t = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/redmesa-fuzz-store-XXXXXX" : "/tmp/redmesa-fuzz-store-XXXXXX";
        if (!::mkdtemp(t.data())) std::abort();
        return t;
    }();
    return dir;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string in = folder() + "/in.json", out = folder() + "/out.json";
    if (FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    rm::PrefStore a;
    a.setReadOnly(true);
    a.open(in);
    ::unlink(out.c_str());
    rm::PrefStore b(out);
    for (const char* key : {"Cash", "Level", "Name", "Sensitivity"}) {
        b.setInt(std::string("i") + key, a.getInt(key, -7));
        b.setFloat(std::string("f") + key, a.getFloat(key, -7.5f));
        b.setString(std::string("s") + key, a.getString(key, "none"));
    }
    if (!b.save()) std::abort();
    rm::PrefStore c;
    c.setReadOnly(true);
    if (!c.open(out)) __builtin_trap();
    for (const char* key : {"Cash", "Level", "Name", "Sensitivity"}) {
        if (c.getInt(std::string("i") + key, 0) != a.getInt(key, -7)) __builtin_trap();
        if (c.getFloat(std::string("f") + key, 0) != a.getFloat(key, -7.5f)) __builtin_trap();
        if (c.getString(std::string("s") + key, "") != a.getString(key, "none")) __builtin_trap();
    }
    return 0;
}
