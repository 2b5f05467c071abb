// The game's callback list. Connect and Disconnect are queued and take effect at the start of the next
// outermost Emit, so a listener may subscribe or unsubscribe itself or others from inside a callback.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game
{

template <typename... Args> class CSignal
{
public:
    // Names a subscriber (callers pass its address); null for anonymous slots. Tags need not be unique.
    using Tag = const void*;
    using Callable = std::function<void(Args...)>;

    CSignal() = default;
    ~CSignal()
    {
        // A callback that destroys the signal ends the walk of every Emit running on it.
        for (EmitGuard* guard = m_Guard; guard != nullptr; guard = guard->outer)
            guard->alive = false;
    }
    CSignal(const CSignal&) = delete;
    CSignal& operator=(const CSignal&) = delete;

    // Queues an anonymous slot. An empty callable is not queued: calling it would throw.
    CSignal& Connect(Callable callable) { return Connect(nullptr, std::move(callable)); }
    CSignal& Connect(Tag tag, Callable callable)
    {
        if (callable)
            m_Added.push_back({tag, std::move(callable)});
        return *this;
    }
    // Queues the removal of the first slot carrying the tag, looked up when the next Emit applies it.
    void Disconnect(Tag tag) { m_Removed.push_back(tag); }

    // Applies the queued additions, then the removals, then calls the slots present. A nested Emit
    // only calls the slots and leaves the queued changes to the outermost one.
    void Emit(Args... args)
    {
        // Most signals have no listener: nothing to apply and nothing to call.
        if (m_Slots.empty() && m_Added.empty())
        {
            m_Removed.clear();
            return;
        }
        if (m_Depth == 0)
            ApplyQueued();
        // On the stack of this Emit; the destructor clears it, and the walk reads it after each call.
        EmitGuard guard{true, m_Guard};
        m_Guard = &guard;
        ++m_Depth;
        const size_t count = m_Slots.size();
        for (size_t i = 0; i < count; ++i)
        {
            // Copied so a slot may be dropped by a later outermost Emit while this one still runs.
            Callable callable = m_Slots[i].callable;
            callable(args...);
            if (!guard.alive)
                return;
        }
        --m_Depth;
        m_Guard = guard.outer;
    }

    // Live slots, not counting the queued changes.
    size_t SlotCount() const { return m_Slots.size(); }

    // Gives this signal the subscribers of `other`: its slots and its queued changes, after the ones
    // this signal has (a request sent again keeps the first one's subscribers).
    void CopySlotsFrom(const CSignal& other)
    {
        m_Added.insert(m_Added.end(), other.m_Slots.begin(), other.m_Slots.end());
        m_Added.insert(m_Added.end(), other.m_Added.begin(), other.m_Added.end());
        m_Removed.insert(m_Removed.end(), other.m_Removed.begin(), other.m_Removed.end());
    }

private:
    struct Slot
    {
        Tag tag;
        Callable callable;
    };

    void ApplyQueued()
    {
        if (m_Slots.empty())
            m_Slots.swap(m_Added);
        else
            for (Slot& slot : m_Added)
                m_Slots.push_back(std::move(slot));
        m_Added.clear();
        for (Tag tag : m_Removed)
        {
            for (auto it = m_Slots.begin(); it != m_Slots.end(); ++it)
            {
                if (it->tag == tag)
                {
                    m_Slots.erase(it);
                    break;
                }
            }
        }
        m_Removed.clear();
    }

    std::vector<Slot> m_Slots;
    std::vector<Slot> m_Added;
    std::vector<Tag> m_Removed;
    struct EmitGuard
    {
        bool alive;
        EmitGuard* outer;
    };
    EmitGuard* m_Guard = nullptr; // the innermost running Emit
    int m_Depth = 0;
};

} // namespace game
