// Sections:
//   [state]     the family's tables, its reset and registration
//   [instances] advancing one instance, the running list
//   [chains]    entries on a common time line, forwards and backwards
//   [targets]   deleted targets and tweens
#include "common/source/core/engine_families.h"
#include "common/source/sprites/sprite.h"
#include "common/source/text/text.h"
#include "tween.h"
#include "tween_state.h"

#include <algorithm>

namespace Orv
{

//-----------------------------------------------------------------------------
// [state]
//-----------------------------------------------------------------------------

Tween* FindTween(uint32_t id) { return GetTweenState().tweens.Find(id); }
TweenChain* FindTweenChain(uint32_t id) { return GetTweenState().chains.Find(id); }

namespace
{

// Empties the whole family: it frees the running list, then every chain and every tween, and
// clears both hook flags so that the next HookTween call registers its listener again.
void ResetTweenState()
{
    TweenFamilyState& state = GetTweenState();
    // Pops the head on each pass, so the list is freed front to back without keeping a separate
    // next pointer.
    while (TweenInstance* instance = state.running)
    {
        state.running = instance->next;
        delete instance;
    }
    for (TweenChain* chain = state.chains.First(); chain; chain = state.chains.Next())
    {
        state.chains.Remove(chain->id);
        delete chain;
    }
    state.chains.Clear();
    state.chainCount = 0;
    for (Tween* tween = state.tweens.First(); tween; tween = state.tweens.Next())
    {
        state.tweens.Remove(tween->GetID());
        delete tween;
    }
    state.tweens.Clear();
    state.spriteHookSet = false;
    state.textHookSet = false;
}

// Registers the reset with the engine families under the Tweens order slot.
const FamilyRegistration kTweens({FamilyOrder::Tweens, nullptr, &ResetTweenState});

// These adapters give the deletion listeners a typed callback that forwards to the untyped
// ForgetTweenTarget.
void ForgetSprite(cSprite* sprite) { ForgetTweenTarget(sprite); }
void ForgetText(cText* text) { ForgetTweenTarget(text); }

} // namespace

void HookTweenSpriteDeletion()
{
    // The flag keeps the listener from being registered more than once until a reset clears it.
    if (GetTweenState().spriteHookSet) return;
    ListenToSpriteDeletion(&ForgetSprite);
    GetTweenState().spriteHookSet = true;
}

void HookTweenTextDeletion()
{
    if (GetTweenState().textHookSet) return;
    ListenToTextDeletion(&ForgetText);
    GetTweenState().textHookSet = true;
}

//-----------------------------------------------------------------------------
// [instances]
//-----------------------------------------------------------------------------

bool AdvanceTweenInstance(TweenInstance& instance, float step)
{
    // A paused instance neither counts down its delay nor advances, and it never reports itself as
    // finished.
    if (instance.flags & TweenInstance::kPaused) return false;
    // For example, with a delay of 0.1 and a step of 0.25, the delay becomes -0.15, and the step
    // that goes on is 0.15.
    if (instance.delay > 0)
    {
        instance.delay -= step;
        if (instance.delay > 0) return false;
        // What the step had left after the delay ran out, so no time is lost at the start.
        step = -instance.delay;
        instance.delay = 0;
    }
    Tween* tween = instance.tween;
    float duration = tween->GetDuration();
    float elapsed = instance.elapsed + step;
    // The clamp lets negative steps play backwards down to zero. An instance held at zero is not
    // finished, because only reaching the duration ends it.
    if (elapsed < 0) elapsed = 0;
    if (elapsed > duration) elapsed = duration;
    instance.elapsed = elapsed;
    tween->Apply(elapsed, instance.target, instance.index);
    // With a duration of 1, an elapsed time of 0.9 and a step of 0.2, elapsed clamps to 1 and
    // Apply(1) runs before true is returned.
    return elapsed >= duration;
}

void PlayTweenInstance(Tween* tween, void* target, int index, float delay)
{
    // The running list owns the instance. It is freed when it finishes in UpdateTweens, when it is
    // removed by a predicate, or on reset.
    TweenInstance* instance = new TweenInstance;
    instance->tween = tween;
    instance->target = target;
    instance->index = index;
    instance->delay = delay;
    // New instances go in at the head, so the newest instance is found first by searches and is
    // advanced first by updates.
    instance->next = GetTweenState().running;
    GetTweenState().running = instance;
}

TweenInstance* FindTweenInstance(const Tween* tween, const void* target, int index)
{
    // This is a linear scan that returns only the first match. Duplicates with the same tween,
    // target and index can exist, because playing does not check for one.
    for (TweenInstance* instance = GetTweenState().running; instance; instance = instance->next)
        if (instance->tween == tween && instance->target == target && instance->index == index) return instance;
    return nullptr;
}

namespace
{
// Unlinks and frees every instance the predicate picks.
template <typename Pick> void RemoveInstancesWhere(Pick pick)
{
    // Walking the address of each link lets the head and middle nodes be unlinked the same way,
    // with no special case for the head.
    TweenInstance** link = &GetTweenState().running;
    while (TweenInstance* instance = *link)
    {
        if (pick(*instance))
        {
            *link = instance->next;
            delete instance;
        }
        else
        {
            link = &instance->next;
        }
    }
}
} // namespace

// This removes every instance with the key, not just the first one found.
void RemoveTweenInstances(const Tween* tween, const void* target, int index)
{
    RemoveInstancesWhere([&](const TweenInstance& instance)
                         { return instance.tween == tween && instance.target == target && instance.index == index; });
}

bool IsTweenPlaying(const Tween* tween, const void* target, int index)
{
    if (FindTweenInstance(tween, target, index)) return true;
    // The chain count spares a scan of the chain map when no chains exist.
    if (GetTweenState().chainCount == 0) return false;
    cIdMap<TweenChain>& chains = GetTweenState().chains;
    for (TweenChain* chain = chains.First(); chain; chain = chains.Next())
    {
        // A negative current means the chain has no entry in progress, so it cannot be playing
        // this tween.
        if (chain->current < 0) continue;
        const TweenInstance& entry = chain->entries[static_cast<size_t>(chain->current)];
        if (entry.tween == tween && entry.target == target && entry.index == index) return true;
    }
    return false;
}

void UpdateTweens(float step)
{
    TweenFamilyState& tweens = GetTweenState();
    TweenInstance** link = &tweens.running;
    while (TweenInstance* instance = *link)
    {
        // The final step's values stay on the target: the instance goes after writing them.
        if (AdvanceTweenInstance(*instance, step))
        {
            *link = instance->next;
            delete instance;
        }
        else
        {
            link = &instance->next;
        }
    }
    // Chains are advanced after the loose instances, in the same update and with the same step.
    if (tweens.chainCount == 0) return;
    cIdMap<TweenChain>& chains = tweens.chains;
    for (TweenChain* chain = chains.First(); chain; chain = chains.Next()) AdvanceTweenChain(*chain, step);
}

void UpdateTweenInstance(const Tween* tween, const void* target, int index, float step)
{
    TweenInstance* instance = FindTweenInstance(tween, target, index);
    // A finished instance is removed by key, which also drops any other instances sharing that
    // tween, target and index.
    if (instance && AdvanceTweenInstance(*instance, step)) RemoveTweenInstances(tween, target, index);
}

//-----------------------------------------------------------------------------
// [chains]
//-----------------------------------------------------------------------------

namespace
{
// Custom tweens have no target; any other entry whose target was deleted is skipped.
void ApplyEntry(const TweenInstance& entry, float time)
{
    // Entries keep their place on the chain's time line after ForgetTweenTarget clears their
    // target, so later entries still start at the same time.
    if (!entry.target && entry.tween->GetType() != kTweenCustom) return;
    entry.tween->Apply(time, entry.target, entry.index);
}

void StopChain(TweenChain& chain)
{
    // Clearing current is what makes IsTweenPlaying stop reporting the chain's entries.
    chain.flags &= ~(TweenChain::kPlaying | TweenChain::kPaused);
    chain.current = -1;
}
} // namespace

void AppendTweenChainEntry(TweenChain& chain, Tween* tween, void* target, int index, float delay)
{
    TweenInstance entry;
    entry.tween = tween;
    entry.target = target;
    entry.index = index;
    entry.delay = delay;
    // chainStart marks where the entry's delay begins. For example, entry A with delay 0.5 and
    // duration 1 starts at 0 and brings the total to 1.5. Entry B with delay 0 and duration 2 then
    // starts at 1.5, and the total becomes 3.5.
    entry.chainStart = chain.total;
    chain.entries.push_back(entry);
    chain.total += delay + tween->GetDuration();
}

// This rebuilds every start and the total from scratch, for use after entries are removed or their
// delays or durations change.
void RecomputeTweenChain(TweenChain& chain)
{
    float total = 0;
    for (TweenInstance& entry : chain.entries)
    {
        entry.chainStart = total;
        total += entry.delay + entry.tween->GetDuration();
    }
    chain.total = total;
}

void AdvanceTweenChain(TweenChain& chain, float step)
{
    // An empty chain returns here, which is what makes the entries[0] and back() accesses below
    // valid.
    if (!(chain.flags & TweenChain::kPlaying) || (chain.flags & TweenChain::kPaused) || chain.entries.empty()) return;
    std::vector<TweenInstance>& entries = chain.entries;
    chain.elapsed += step;
    if (chain.elapsed < 0)
    {
        chain.elapsed = 0;
        if (step < 0)
        {
            // A chain run back past its start with no current entry still shows its beginning.
            ApplyEntry(entries[chain.current >= 0 ? static_cast<size_t>(chain.current) : 0], 0);
            StopChain(chain);
            return;
        }
    }
    if (chain.elapsed > chain.total)
    {
        chain.elapsed = chain.total;
        if (step > 0)
        {
            // Likewise a single step from before the first entry past the end shows the end.
            const TweenInstance& entry =
                chain.current >= 0 ? entries[static_cast<size_t>(chain.current)] : entries.back();
            ApplyEntry(entry, entry.tween->GetDuration());
            StopChain(chain);
            return;
        }
    }
    float elapsed = chain.elapsed;
    if (chain.current >= 0)
    {
        const TweenInstance& entry = entries[static_cast<size_t>(chain.current)];
        float duration = entry.tween->GetDuration();
        // When one step carries time past the current entry, that entry is first set to its end
        // values going forward, or to its start values going backward, so a skipped boundary never
        // leaves it in between.
        if (step > 0 && elapsed > entry.chainStart + entry.delay + duration) ApplyEntry(entry, duration);
        if (step < 0 && elapsed < entry.chainStart) ApplyEntry(entry, 0);
    }
    size_t found = 0;
    // The search starts from current unless time has moved before current's start, in which case
    // it restarts at the first entry.
    if (chain.current >= 0 && elapsed >= entries[static_cast<size_t>(chain.current)].chainStart)
        found = static_cast<size_t>(chain.current);
    while (found + 1 < entries.size() && entries[found + 1].chainStart < elapsed) found++;
    chain.current = static_cast<int>(found);
    const TweenInstance& entry = entries[found];
    float local = elapsed - entry.chainStart - entry.delay;
    // A negative local means the entry is still in its delay, so nothing is applied yet.
    if (local < 0) return;
    ApplyEntry(entry, std::min(entry.tween->GetDuration(), local));
}

//-----------------------------------------------------------------------------
// [targets]
//-----------------------------------------------------------------------------

void DestroyTween(Tween* tween)
{
    cIdMap<TweenChain>& chains = GetTweenState().chains;
    for (TweenChain* chain = chains.First(); chain; chain = chains.Next())
    {
        std::vector<TweenInstance>& entries = chain->entries;
        bool removed = false;
        int current = chain->current;
        // Walking backwards means an erase never shifts an index that is still to be visited.
        // Current is moved down for each erased entry before it, and set to -1 if current itself
        // is erased.
        for (size_t i = entries.size(); i-- > 0;)
        {
            if (entries[i].tween != tween) continue;
            removed = true;
            int position = static_cast<int>(i);
            if (current == position)
                current = -1;
            else if (current > position)
                current--;
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (!removed) continue;
        chain->current = current;
        RecomputeTweenChain(*chain);
        // The shortened chain could leave elapsed beyond its new end, which would make the next
        // advance take the past-the-end branch.
        chain->elapsed = std::min(chain->elapsed, chain->total);
    }
    // Instances are dropped before the delete so that none is left pointing at the freed tween.
    RemoveInstancesWhere([&](const TweenInstance& instance) { return instance.tween == tween; });
    GetTweenState().tweens.Remove(tween->GetID());
    delete tween;
}

void ForgetTweenTarget(const void* target)
{
    // A null target is ignored because it would match the chain entries whose targets were already
    // forgotten.
    if (!target) return;
    RemoveInstancesWhere([&](const TweenInstance& instance) { return instance.target == target; });
    if (GetTweenState().chainCount == 0) return;
    cIdMap<TweenChain>& chains = GetTweenState().chains;
    for (TweenChain* chain = chains.First(); chain; chain = chains.Next())
        for (TweenInstance& entry : chain->entries)
            if (entry.target == target) entry.target = nullptr;
}

} // namespace Orv
