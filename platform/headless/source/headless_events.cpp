// The headless event queue: tests inject the raw events a window system would deliver.
#include "headless.h"
#include "platform/platform.h"

#include <deque>

namespace Orv
{

namespace
{
std::deque<Platform::Event> g_Events;
uint32_t g_iModifiers = 0;
} // namespace

namespace Headless
{
void PushEvent(const Platform::Event& event)
{
    // A key event reports the modifiers held once it took effect, which is what the system
    // answers from then on.
    if (event.type == Platform::EventType::KeyDown || event.type == Platform::EventType::KeyUp)
        g_iModifiers = event.modifiers;
    g_Events.push_back(event);
}

size_t GetWaitingEventCount() { return g_Events.size(); }
void SetModifierKeys(uint32_t modifiers) { g_iModifiers = modifiers; }

void ResetEvents()
{
    g_Events.clear();
    g_iModifiers = 0;
}
} // namespace Headless

namespace Platform
{

bool PollEvent(Event& event)
{
    if (g_Events.empty()) return false;
    event = g_Events.front();
    g_Events.pop_front();
    return true;
}

void PostQuit()
{
    Event event;
    event.type = EventType::Quit;
    g_Events.push_back(event);
}

uint32_t GetModifierKeys() { return g_iModifiers; }

} // namespace Platform

} // namespace Orv
