#include "engine_families.h"

#include <array>
#include <cassert>
#include <cstddef>

namespace Orv
{

namespace
{

// One slot per family, indexed by its order. Constant-initialised, so registrations from other
// files' static initialisers always find it ready.
constexpr size_t kFamilyCount = static_cast<size_t>(FamilyOrder::Count);
std::array<EngineFamily, kFamilyCount> g_Families{};
std::array<bool, kFamilyCount> g_Registered{};

} // namespace

FamilyRegistration::FamilyRegistration(const EngineFamily& family)
{
    const size_t slot = static_cast<size_t>(family.order);
    assert(slot < kFamilyCount && !g_Registered[slot] && "two families registered with the same order");
    g_Families[slot] = family;
    g_Registered[slot] = true;
}

void StartEngineFamilies(Renderer& renderer)
{
    for (const EngineFamily& family : g_Families)
        if (family.start) family.start(renderer);
}

void ResetEngineFamilies()
{
    for (auto it = g_Families.rbegin(); it != g_Families.rend(); ++it)
        if (it->reset) it->reset();
}

} // namespace Orv
