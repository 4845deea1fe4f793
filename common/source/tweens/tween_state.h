// Engine-wide state of the tween family.
#pragma once

#include "common/source/base/idmap.h"
#include "tween.h"

namespace Orv
{

struct TweenFamilyState
{
    // Tweens of every kind share one table, so a sprite tween and a text tween never share an id.
    cIdMap<Tween> tweens{1024};
    cIdMap<TweenChain> chains{256};
    TweenInstance* running = nullptr; // newest first
    uint32_t chainCount = 0;
    bool spriteHookSet = false;
    bool textHookSet = false;
};

// The tween family's state, made on first use. Inline: it is reached on every call of the
// family's functions.
inline TweenFamilyState& GetTweenState()
{
    static TweenFamilyState state;
    return state;
}

Tween* FindTween(uint32_t id);
TweenChain* FindTweenChain(uint32_t id);

} // namespace Orv
