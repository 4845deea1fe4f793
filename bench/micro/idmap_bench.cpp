// cIdMap on the sprite family's 32768 buckets: add, find, walk and the free-id search.
#include "common/source/base/idmap.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{
constexpr uint32_t kSpriteBuckets = 32768;
int g_Object;

void FillAuto(Orv::cIdMap<int>& map, uint32_t count)
{
    for (uint32_t i = 0; i < count; i++) map.Add(&g_Object, map.FindFreeId());
}

void BM_IdMapAdd(benchmark::State& state)
{
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    for (auto _ : state)
    {
        Orv::cIdMap<int> map(kSpriteBuckets);
        for (uint32_t i = 0; i < count; i++) map.Add(&g_Object, 100001 + i);
        benchmark::DoNotOptimize(map.Count());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_IdMapAdd)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_IdMapFind(benchmark::State& state)
{
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    Orv::cIdMap<int> map(kSpriteBuckets);
    FillAuto(map, count);
    uint32_t id = 100001;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(map.Find(id));
        if (++id > 100000 + count) id = 100001;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IdMapFind)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_IdMapWalk(benchmark::State& state)
{
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    Orv::cIdMap<int> map(kSpriteBuckets);
    FillAuto(map, count);
    for (auto _ : state)
    {
        uint32_t seen = 0;
        for (int* object = map.First(); object; object = map.Next()) seen++;
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_IdMapWalk)->Arg(1000)->Arg(10000)->Arg(100000);

// The common case: ids handed out in sequence, so the search finds the next one at once.
void BM_IdMapFindFreeId(benchmark::State& state)
{
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    Orv::cIdMap<int> map(kSpriteBuckets);
    FillAuto(map, count);
    for (auto _ : state) benchmark::DoNotOptimize(map.FindFreeId());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IdMapFindFreeId)->Arg(1000)->Arg(100000);

// The slow case: the highest id sits at the limit, so the search restarts at 1 and walks
// past every taken id.
void BM_IdMapFindFreeIdWrapped(benchmark::State& state)
{
    const uint32_t count = static_cast<uint32_t>(state.range(0));
    Orv::cIdMap<int> map(kSpriteBuckets);
    for (uint32_t i = 1; i <= count; i++) map.Add(&g_Object, i);
    map.Add(&g_Object, Orv::cIdMapBase::kMaxAutoId);
    for (auto _ : state) benchmark::DoNotOptimize(map.FindFreeId());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_IdMapFindFreeIdWrapped)->Arg(1000)->Arg(10000);
} // namespace
