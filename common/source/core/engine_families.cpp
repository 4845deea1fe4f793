/*
 * Holds the families and frame steps in fixed slots and runs them. Static registration objects put
 * each one in the slot of its order. Preparing, starting and passing events walk the families in
 * slot order, and reset walks them backward. Frame steps run by slot over a range, and empty slots
 * are skipped everywhere.
 */
#include "engine_families.h"

#include <array>
#include <cassert>
#include <cstddef>

namespace Orv
{

namespace
{

// One slot per family and per frame step, indexed by its order. Constant-initialised, so
// registrations from other files' static initialisers always find them ready.
constexpr size_t kFamilyCount = static_cast<size_t>(FamilyOrder::Count);
std::array<EngineFamily, kFamilyCount> g_Families{};
std::array<bool, kFamilyCount> g_Registered{};

constexpr size_t kStepCount = static_cast<size_t>(FrameStep::Count);
std::array<void (*)(float), kStepCount> g_Steps{};

} // namespace

FamilyRegistration::FamilyRegistration(const EngineFamily& family)
{
    const size_t slot = static_cast<size_t>(family.order);
    // With asserts off, a second family of the same order replaces the first.
    assert(slot < kFamilyCount && !g_Registered[slot] && "two families registered with the same order");
    g_Families[slot] = family;
    g_Registered[slot] = true;
}

FrameStepRegistration::FrameStepRegistration(FrameStep point, void (*run)(float step))
{
    const size_t slot = static_cast<size_t>(point);
    assert(slot < kStepCount && !g_Steps[slot] && "two steps registered at the same point of the frame");
    g_Steps[slot] = run;
}

void PrepareEngineFamilies(bool drawing)
{
    for (const EngineFamily& family : g_Families)
        if (family.prepare) family.prepare(drawing);
}

void StartEngineFamilies(Renderer& renderer)
{
    for (const EngineFamily& family : g_Families)
        if (family.start) family.start(renderer);
}

void ResetEngineFamilies()
{
    // Runs in the reverse of start order, so the last family started resets first.
    for (auto it = g_Families.rbegin(); it != g_Families.rend(); ++it)
        if (it->reset) it->reset();
}

void SendEventToFamilies(const Platform::Event& event)
{
    for (const EngineFamily& family : g_Families)
        if (family.handleEvent) family.handleEvent(event);
}

void RunFrameSteps(FrameStep first, FrameStep last, float step)
{
    // Both ends of the range run; first and last are included.
    for (size_t slot = static_cast<size_t>(first); slot <= static_cast<size_t>(last); slot++)
        if (g_Steps[slot]) g_Steps[slot](step);
}

} // namespace Orv
