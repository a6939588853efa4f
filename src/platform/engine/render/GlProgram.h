#pragma once
// One linked GL shader program and the uniform locations asked of it so
// far. A plain handle: copies share the program, and the owner deletes it.

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace rm {

class GlProgram {
public:
    unsigned id = 0;

    // Compiles and links; false with the driver's log in `error`.
    bool build(const char* vertex, const char* fragment, std::string& error);
    int loc(std::string_view name);

private:
    std::map<std::string, int, std::less<>> m_uniforms;
};

} // namespace rm
