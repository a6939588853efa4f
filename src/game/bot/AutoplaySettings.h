#pragma once
// What the bot was told: whether it plays, and how it leaves the result
// screen. Process-wide, so it survives scene loads like the campaign choice.

#include <string>

struct AutoplaySettings {
    enum class Exit { Next, Replay, Home, Quit };

    static inline bool enabled = false;
    static inline Exit exit = Exit::Quit;
    // Game seconds after the start tap before the bot gives a level up
    // (a count-up level it cannot finish would otherwise never end).
    static inline float giveUpSeconds = 900.0f;

    static bool parseExit(const std::string& word, Exit& out) {
        if (word == "next") out = Exit::Next;
        else if (word == "replay") out = Exit::Replay;
        else if (word == "home") out = Exit::Home;
        else if (word == "quit") out = Exit::Quit;
        else return false;
        return true;
    }
    static void reset() {
        enabled = false;
        exit = Exit::Quit;
        giveUpSeconds = 900.0f;
    }
};
