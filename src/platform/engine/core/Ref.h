#pragma once
// A weak reference to a GameObject or Component: reads as null once the
// target has been destroyed, so game code can test `if (ref)` as it would a
// handle that the engine cleared.

#include <memory>

namespace rm {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* t) : m_ptr(t) {
        if (t) m_alive = t->aliveToken();
    }
    T* get() const { return m_alive.expired() ? nullptr : m_ptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

private:
    T* m_ptr = nullptr;
    std::weak_ptr<void> m_alive;
};

} // namespace rm
