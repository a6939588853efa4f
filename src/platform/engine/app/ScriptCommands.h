#pragma once
// The commands of the scripted headless run, by name. Each layer registers
// its own (the app: wait, frames, dump, pref, quit; input: press, tap, ...).
// A command returns an empty string on success, else what went wrong.

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace rm {

class Application;

struct ScriptContext {
    Application& app;
    std::ostream& out;
    int line = 0;
};

class ScriptCommands {
public:
    using Args = std::vector<std::string>;
    using Fn = std::function<std::string(ScriptContext&, const Args&)>;

    void add(std::string name, std::string usage, Fn fn);
    bool has(const std::string& name) const { return m_commands.count(name) != 0; }
    // Runs one command; the error names the usage when the arguments are off.
    std::string run(ScriptContext& ctx, const std::string& name, const Args& args) const;
    std::string usage(const std::string& name) const;

    // Splits a line into words; "double quotes" keep spaces, # starts a comment.
    static Args split(const std::string& line, std::string& error);

private:
    struct Command {
        std::string usage;
        Fn fn;
    };
    std::map<std::string, Command> m_commands;
};

// Argument helpers for command handlers: false when the text is not a number.
bool parseFloat(const std::string& s, float& out);
bool parseInt(const std::string& s, int& out);

} // namespace rm
