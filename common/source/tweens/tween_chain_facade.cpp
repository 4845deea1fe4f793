// The tween chain facade: creation, entries per kind (sprite, text, char, custom), play, pause, stop, clear, time and
// deletion.
#include "common/source/base/error_report.h"
#include "common/source/sprites/sprite.h"
#include "common/source/text/text.h"
#include "tween.h"
#include "tween_state.h"
#include <brightloom/engine.h>

#include <algorithm>
#include <cmath>

namespace Orv
{

namespace
{

// The chain map holds the new chain until DeleteTweenChain frees it. chainCount is kept in step
// with each Add and each Remove.
uint32_t AddChain(uint32_t id)
{
    TweenChain* chain = new TweenChain;
    chain->id = id;
    GetTweenState().chains.Add(chain, id);
    GetTweenState().chainCount++;
    return id;
}

// The chain and tween an add call uses, or false after the message.
bool ForAdd(uint32_t chainId, uint32_t tweenId, int kind, const char* word, TweenChain*& chain, Tween*& tween)
{
    // The checks run in this order: chain, tween, then kind. Only the first failure is reported.
    chain = FindTweenChain(chainId);
    if (!chain)
    {
        ReportErrorF("Failed to add %s tween %u to chain %u, chain ID does not exist", word, tweenId, chainId);
        return false;
    }
    tween = FindTween(tweenId);
    if (!tween)
    {
        ReportErrorF("Failed to add %s tween %u to chain, tween ID does not exist", word, tweenId);
        return false;
    }
    if (tween->GetType() != kind)
    {
        ReportErrorF("Failed to add %s tween %u to chain, tween ID is not a %s tween", word, tweenId, word);
        return false;
    }
    return true;
}

bool ChainDelayIsNumber(float delay, const char* word, uint32_t tweenId)
{
    // Only NaN is refused here. Negative and infinite delays reach the chain as given.
    if (!std::isnan(delay)) return true;
    ReportErrorF("Failed to add %s tween %u to chain, delay must be a number", word, tweenId);
    return false;
}

} // namespace

uint32_t Engine::CreateTweenChain()
{
    // FindFreeId answers 0 when no id is free, so 0 doubles as the failure return.
    uint32_t id = GetTweenState().chains.FindFreeId();
    if (id == 0)
    {
        ReportError("Failed to create tween chain - No free IDs found");
        return 0;
    }
    return AddChain(id);
}

void Engine::CreateTweenChain(uint32_t id)
{
    // 0 is reserved as the failure answer of the automatic overload.
    if (id == 0)
    {
        ReportErrorF("Failed to create tween chain %u, ID must be greater than 0", id);
        return;
    }
    if (FindTweenChain(id))
    {
        ReportErrorF("Failed to create tween chain %u - ID already exists", id);
        return;
    }
    AddChain(id);
}

void Engine::AddTweenChainSprite(uint32_t chainId, uint32_t tweenId, uint32_t spriteId, float delay)
{
    TweenChain* chain;
    Tween* tween;
    if (!ForAdd(chainId, tweenId, kTweenSprite, "sprite", chain, tween)) return;
    cSprite* sprite = FindSprite(spriteId);
    if (!sprite)
    {
        ReportErrorF("Failed to add sprite tween %u to chain with sprite %u, sprite ID does not exist", tweenId,
                     spriteId);
        return;
    }
    if (!ChainDelayIsNumber(delay, "sprite", tweenId)) return;
    // The hook is set up before the entry is appended. That way, deleting this sprite later clears
    // the entry's target instead of leaving it pointing at a freed sprite.
    HookTweenSpriteDeletion();
    AppendTweenChainEntry(*chain, tween, sprite, -1, delay);
}

void Engine::AddTweenChainText(uint32_t chainId, uint32_t tweenId, uint32_t textId, float delay)
{
    TweenChain* chain;
    Tween* tween;
    if (!ForAdd(chainId, tweenId, kTweenText, "text", chain, tween)) return;
    cText* text = FindText(textId);
    if (!text)
    {
        ReportErrorF("Failed to add text tween %u to chain with text %u, text ID does not exist", tweenId, textId);
        return;
    }
    if (!ChainDelayIsNumber(delay, "text", tweenId)) return;
    HookTweenTextDeletion();
    AppendTweenChainEntry(*chain, tween, text, -1, delay);
}

void Engine::AddTweenChainChar(uint32_t chainId, uint32_t tweenId, uint32_t textId, uint32_t index, float delay)
{
    TweenChain* chain;
    Tween* tween;
    if (!ForAdd(chainId, tweenId, kTweenChar, "char", chain, tween)) return;
    cText* text = FindText(textId);
    if (!text)
    {
        ReportErrorF("Failed to add char tween %u to chain with text %u, text ID does not exist", tweenId, textId);
        return;
    }
    if (!ChainDelayIsNumber(delay, "char", tweenId)) return;
    HookTweenTextDeletion();
    // TweenCharIndex caps indexes above INT32_MAX so that they fit the signed field.
    AppendTweenChainEntry(*chain, tween, text, TweenCharIndex(index), delay);
}

void Engine::AddTweenChainCustom(uint32_t chainId, uint32_t tweenId, float delay)
{
    TweenChain* chain;
    Tween* tween;
    if (!ForAdd(chainId, tweenId, kTweenCustom, "custom", chain, tween)) return;
    // Custom entries have no target, so no deletion hook is needed.
    if (ChainDelayIsNumber(delay, "custom", tweenId)) AppendTweenChainEntry(*chain, tween, nullptr, -1, delay);
}

void Engine::PlayTweenChain(uint32_t id)
{
    TweenChain* chain = FindTweenChain(id);
    if (!chain)
    {
        ReportErrorF("Failed to play tween chain %u, chain ID does not exist", id);
        return;
    }
    // A stopped chain starts again from time 0. If the chain is already playing, Play only clears
    // the pause and keeps its elapsed time, so it resumes a paused chain.
    if (!(chain->flags & TweenChain::kPlaying))
    {
        chain->elapsed = 0;
        chain->flags |= TweenChain::kPlaying;
    }
    else
    {
        chain->flags &= ~TweenChain::kPaused;
    }
}

void Engine::PauseTweenChain(uint32_t id)
{
    TweenChain* chain = FindTweenChain(id);
    // Pausing an unknown chain or one that is not playing does nothing.
    if (chain && (chain->flags & TweenChain::kPlaying)) chain->flags |= TweenChain::kPaused;
}

void Engine::StopTweenChain(uint32_t id)
{
    TweenChain* chain = FindTweenChain(id);
    if (!chain || !(chain->flags & TweenChain::kPlaying)) return;
    // Both flags are cleared, so the next Play restarts from 0 rather than resuming.
    chain->flags &= ~(TweenChain::kPlaying | TweenChain::kPaused);
    chain->current = -1;
    chain->elapsed = 0;
}

void Engine::ClearTweenChain(uint32_t id)
{
    TweenChain* chain = FindTweenChain(id);
    if (!chain) return;
    // shrink_to_fit also gives back the vector's storage. The chain's flags are left as they were.
    chain->entries.clear();
    chain->entries.shrink_to_fit();
    chain->current = -1;
    chain->elapsed = 0;
    chain->total = 0;
}

void Engine::SetTweenChainTime(uint32_t id, float time)
{
    TweenChain* chain = FindTweenChain(id);
    if (!chain) return;
    if (std::isnan(time))
    {
        ReportErrorF("Failed to set tween chain %u time, time must be a number", id);
        return;
    }
    // std::clamp needs lo <= hi, which the max with 0 guarantees. For example, time 5 on a chain
    // of total 3 becomes 3, and -1 becomes 0.
    chain->elapsed = std::clamp(time, 0.0f, std::max(chain->total, 0.0f));
    // A zero step applies the values at the new time without moving it.
    AdvanceTweenChain(*chain, 0);
}

void Engine::UpdateTweenChain(uint32_t id, float step)
{
    TweenChain* chain = FindTweenChain(id);
    if (!chain) return;
    // An unknown chain is ignored silently, but a NaN step is reported.
    if (std::isnan(step))
    {
        ReportErrorF("Failed to update tween chain %u, time step is not a number", id);
        return;
    }
    AdvanceTweenChain(*chain, step);
}

int Engine::GetTweenChainPlaying(uint32_t id)
{
    TweenChain* chain = FindTweenChain(id);
    return chain && (chain->flags & TweenChain::kPlaying) ? 1 : 0;
}

float Engine::GetTweenChainEndTime(uint32_t id)
{
    TweenChain* chain = FindTweenChain(id);
    return chain ? chain->total : 0.0f;
}

void Engine::DeleteTweenChain(uint32_t id)
{
    // Remove hands back the chain only if it was registered, so the count drops once per real
    // deletion. The tweens in its entries are not freed.
    if (TweenChain* chain = GetTweenState().chains.Remove(id))
    {
        GetTweenState().chainCount--;
        delete chain;
    }
}

} // namespace Orv
