// A fixed list of function pointers that a family calls when something of its own changes or goes
// away, so the families above it can follow without the family knowing them. Few families
// listen, so a small array suffices: no allocation, and a reset is assigning an empty list.
#pragma once

#include <cassert>

namespace Orv
{

template <typename Listener, int Capacity> class ListenerList
{
public:
    // Adding a listener twice keeps one; listeners run in the order they were added.
    void Add(Listener listener)
    {
        for (int i = 0; i < m_iCount; i++)
            if (m_Listeners[i] == listener) return;
        assert(m_iCount < Capacity && "ListenerList: raise its capacity");
        if (m_iCount < Capacity) m_Listeners[m_iCount++] = listener;
    }

    template <typename... Args> void Notify(Args... args) const
    {
        for (int i = 0; i < m_iCount; i++) m_Listeners[i](args...);
    }

private:
    Listener m_Listeners[Capacity] = {};
    int m_iCount = 0;
};

} // namespace Orv
