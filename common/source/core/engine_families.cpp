#include "engine_families.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace Orv
{

namespace
{

// A function static so that registrations from other files' static initialisers find it built.
std::vector<EngineFamily>& Families()
{
    static std::vector<EngineFamily> families;
    return families;
}

} // namespace

FamilyRegistration::FamilyRegistration(const EngineFamily& family)
{
    std::vector<EngineFamily>& families = Families();
    assert(std::none_of(families.begin(), families.end(),
                        [&](const EngineFamily& other) { return other.order == family.order; }) &&
           "two families registered with the same order");
    auto at = std::upper_bound(families.begin(), families.end(), family,
                               [](const EngineFamily& a, const EngineFamily& b) { return a.order < b.order; });
    families.insert(at, family);
}

void StartEngineFamilies(Renderer& renderer)
{
    for (const EngineFamily& family : Families())
        if (family.start) family.start(renderer);
}

void ResetEngineFamilies()
{
    const std::vector<EngineFamily>& families = Families();
    for (auto it = families.rbegin(); it != families.rend(); ++it)
        if (it->reset) it->reset();
}

} // namespace Orv
