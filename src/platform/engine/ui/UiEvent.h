#pragma once
// A list of listeners for a UI event (a click, a new slider value). Code
// adds and removes listeners by id; a listener may add or remove listeners
// while the event is being raised without upsetting the current call.

#include <functional>
#include <utility>
#include <vector>

namespace rm {

template <class... A>
class UiEvent {
public:
    using Fn = std::function<void(A...)>;

    int addListener(Fn fn) {
        int id = m_nextId++;
        m_listeners.emplace_back(id, std::move(fn));
        return id;
    }
    void removeListener(int id) {
        std::erase_if(m_listeners, [id](const auto& l) { return l.first == id; });
    }
    void removeAllListeners() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size(); }

    void invoke(A... args) const {
        auto copy = m_listeners;  // listeners may change the list
        for (auto& l : copy)
            if (l.second) l.second(args...);
    }

private:
    std::vector<std::pair<int, Fn>> m_listeners;
    int m_nextId = 1;
};

} // namespace rm
