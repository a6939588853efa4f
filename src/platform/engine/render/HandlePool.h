/*
 * Keeps values in a growing array and hands out 32-bit numbers for them. create fills a freed slot
 * before it adds a new one, destroy empties the slot and moves its generation on, and the lookups
 * go through slot(), which decides whether a handle still matches.
 */
#pragma once
// Slots addressed by handles with a generation, so a handle kept after its
// slot was freed (and perhaps reused) is caught instead of reaching the new
// owner. Handle 0 is null. Low 20 bits: slot + 1; high 12 bits: generation.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rm {

template <class T>
class HandlePool {
public:
    static constexpr uint32_t kIndexBits = 20;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;

    uint32_t create(T value) {
        uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = uint32_t(m_slots.size());
            m_slots.push_back({});
        }
        Slot& s = m_slots[index];
        s.value = std::move(value);
        s.used = true;
        ++m_count;
        // The first value gets slot 0 at generation 1, so its handle is 0x100001. After it is
        // destroyed, the next create reuses the slot at generation 2 and returns 0x200001.
        return ((s.generation & 0xfffu) << kIndexBits) | (index + 1);
    }
    bool valid(uint32_t handle) const { return slot(handle) != nullptr; }
    // The pointer holds until the value is destroyed or a create makes the vector grow and move
    // its values.
    T* get(uint32_t handle) {
        Slot* s = const_cast<Slot*>(slot(handle));
        return s ? &s->value : nullptr;
    }
    const T* get(uint32_t handle) const {
        const Slot* s = slot(handle);
        return s ? &s->value : nullptr;
    }
    bool destroy(uint32_t handle) {
        Slot* s = const_cast<Slot*>(slot(handle));
        if (!s) return false;
        s->used = false;
        // Overwriting the value lets go of what it held now, not when the slot is next filled.
        s->value = T{};
        ++s->generation;
        m_free.push_back((handle & kIndexMask) - 1);
        --m_count;
        return true;
    }
    size_t size() const { return m_count; }
    // Calls fn(handle, value) for every live slot.
    template <class F> void forEach(F&& fn) {
        // fn must not create values here: growth would move the one it was handed.
        for (uint32_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].used) fn(((m_slots[i].generation & 0xfffu) << kIndexBits) | (i + 1), m_slots[i].value);
    }
    template <class F> void forEach(F&& fn) const {
        for (uint32_t i = 0; i < m_slots.size(); ++i)
            if (m_slots[i].used) fn(((m_slots[i].generation & 0xfffu) << kIndexBits) | (i + 1), m_slots[i].value);
    }

private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool used = false;
    };
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
    size_t m_count = 0;

    const Slot* slot(uint32_t handle) const {
        uint32_t index = (handle & kIndexMask);
        // Handles count slots from 1, so index 0 is null and index == size() is the last slot.
        if (index == 0 || index > m_slots.size()) return nullptr;
        const Slot& s = m_slots[index - 1];
        if (!s.used || ((s.generation & 0xfffu) != (handle >> kIndexBits))) return nullptr;
        return &s;
    }
};

} // namespace rm
