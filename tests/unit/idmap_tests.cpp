/*
 * Tests for cIdMap, a chained hash map from uint32 ids or text keys to object pointers. The bucket
 * count is rounded up to a power of two, each chain finds its newest entry first, and
 * engine-chosen ids rise from 100001 with a search that wraps to 1 under a limit. First and Next
 * walk the buckets in order and keep going when entries are removed during the walk, including the
 * cursor's own. Text keys are hashed with FNV-1a over sign-extended bytes.
 */
#include "common/source/base/idmap.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using Orv::cIdMap;
using Orv::cIdMapBase;

namespace
{
// Only the addresses are used, as distinct objects; the values are never read.
int g_A, g_B, g_C;
}

TEST(IdMap, BucketCountIsTheNextPowerOfTwo)
{
    struct Case
    {
        uint32_t requested, buckets;
    };
    // A request of 0 gives 1 bucket and 17 gives 32.
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{3, 4}, Case{16, 16}, Case{17, 32}, Case{32768, 32768}})
    {
        cIdMap<int> map(c.requested);
        EXPECT_EQ(map.GetBucketCount(), c.buckets) << c.requested;
    }
}

// FindFreeId returns the highest id plus one, starting from 100000. Ids added below that leave it
// unmoved, and Clear resets both the highest id and the count but keeps the buckets.
TEST(IdMap, EngineChosenIdsStartAbove100000AndRise)
{
    cIdMap<int> map(16);
    EXPECT_EQ(map.FindFreeId(), 100001u);
    map.Add(&g_A, map.FindFreeId());
    EXPECT_EQ(map.FindFreeId(), 100002u);
    map.Add(&g_B, 5); // a chosen id below the starting point does not move it
    EXPECT_EQ(map.FindFreeId(), 100002u);
    map.Clear();
    EXPECT_EQ(map.Count(), 0u);
    EXPECT_EQ(map.FindFreeId(), 100001u);
    EXPECT_EQ(map.GetBucketCount(), 16u);
}

// An id above the limit is stored and found, but the highest id stays at 100000.
TEST(IdMap, AnIdAboveTheLimitResetsTheStartingPoint)
{
    cIdMap<int> map(16);
    map.Add(&g_A, 3000000000u);
    EXPECT_EQ(map.GetHighestId(), 100000u);
    EXPECT_EQ(map.FindFreeId(), 100001u);
    EXPECT_EQ(map.Find(3000000000u), &g_A);
}

TEST(IdMap, FreeIdSearchWrapsToOneAndReportsFull)
{
    cIdMap<int> map(4);
    map.Add(&g_A, 10);                 // highest id becomes 100000 still; use a small limit instead
    // With a limit, if highest + 1 exceeds it, the search runs from 1 up to the limit for the
    // first id without an object. A full range gives 0.
    EXPECT_EQ(map.FindFreeId(12), 1u); // highest 100000 + 1 is above the limit: 1..limit
    map.Add(&g_A, 1);
    map.Add(&g_A, 2);
    EXPECT_EQ(map.FindFreeId(12), 3u);
    cIdMap<int> full(4);
    full.Add(&g_A, 1);
    full.Add(&g_A, 2);
    EXPECT_EQ(full.FindFreeId(2), 0u);

    // Highest id just below the limit: candidates above it first, then from 1.
    cIdMap<int> wrap(4);
    wrap.Add(&g_A, 100005);
    wrap.Add(&g_B, 100006);
    // The highest id is 100006, so with a limit of 100006 the candidate 100007 is too high and the
    // search wraps to 1.
    EXPECT_EQ(wrap.FindFreeId(100006), 1u);
    EXPECT_EQ(wrap.FindFreeId(100007), 100007u);
}

// An entry whose object is null is invisible to Find and free to FindFreeId, yet adding it still
// raises the highest id.
TEST(IdMap, AnEntryWithoutObjectCountsAsAbsent)
{
    cIdMap<int> map(8);
    map.Add(nullptr, 100001);
    EXPECT_EQ(map.Find(100001), nullptr);
    EXPECT_EQ(map.FindFreeId(), 100002u); // the highest id still moved
    cIdMap<int> small(8);
    small.Add(&g_A, 1);
    small.Add(nullptr, 2);
    EXPECT_EQ(small.FindFreeId(3), 2u);
}

TEST(IdMap, NewestEntryOfAChainIsFoundFirst)
{
    // Equal ids are not merged. The newer entry shadows the older until it is removed, and
    // removing a missing id returns null.
    cIdMap<int> map(1); // one bucket: every id shares the chain
    map.Add(&g_A, 7);
    map.Add(&g_B, 7);
    EXPECT_EQ(map.Find(7), &g_B);
    EXPECT_EQ(map.Remove(7), &g_B);
    EXPECT_EQ(map.Find(7), &g_A);
    EXPECT_EQ(map.Remove(8), nullptr);
    EXPECT_EQ(map.Count(), 1u);
}

TEST(IdMap, DeletingWhileWalkingVisitsEveryObjectOnce)
{
    for (uint32_t buckets : {1u, 4u, 32768u})
    {
        cIdMap<int> map(buckets);
        std::vector<int> objects(500);
        for (int i = 0; i < 500; i++)
        {
            objects[i] = i;
            // Ids run 100001 + i, so the loop can work out each object's id from its value to
            // remove it.
            map.Add(&objects[i], map.FindFreeId());
        }
        std::set<int> seen;
        for (int* object = map.First(); object; object = map.Next())
        {
            EXPECT_TRUE(seen.insert(*object).second);
            map.Remove(100001 + static_cast<uint32_t>(*object));
        }
        EXPECT_EQ(seen.size(), 500u) << buckets;
        EXPECT_EQ(map.Count(), 0u);
    }
}

TEST(IdMap, RemovingTheCursorEntryAdvancesTheWalk)
{
    cIdMap<int> map(1);
    map.Add(&g_A, 1);
    map.Add(&g_B, 2);
    map.Add(&g_C, 3); // chain: 3, 2, 1
    // After First, the cursor already points at the entry Next would return, here id 2. Removing
    // it makes Next move on to id 1.
    EXPECT_EQ(map.First(), &g_C);
    map.Remove(2); // the cursor's own entry
    EXPECT_EQ(map.Next(), &g_A);
    EXPECT_EQ(map.Next(), nullptr);
}

TEST(IdMap, WalkOrderIsBucketOrderNewestFirst)
{
    cIdMap<int> map(1 << 15);
    // Ids below 65536 hash to themselves mixed with the shift: check against the formula.
    auto bucket = [](uint32_t id)
    {
        uint32_t h = id ^ (id >> 16);
        return (h ^ (h >> 15)) & 32767u;
    };
    // From the formula: 5 goes to bucket 5 and 32773 to bucket 4, because its bit 15 folds back
    // in. 100001 goes to bucket 1699, 40000 to 7233 and 70000 to 4467.
    std::vector<uint32_t> ids = {100001, 5, 70000, 40000, 32768 + 5};
    std::vector<int> objects(ids.size());
    for (size_t i = 0; i < ids.size(); i++) map.Add(&objects[i], ids[i]);
    std::vector<uint32_t> walked;
    for (int* object = map.First(); object; object = map.Next())
        walked.push_back(ids[static_cast<size_t>(object - objects.data())]);
    ASSERT_EQ(walked.size(), ids.size());
    for (size_t i = 1; i < walked.size(); i++) EXPECT_LE(bucket(walked[i - 1]), bucket(walked[i]));
}

TEST(IdMap, TextKeysUseFNV1aWithSignedBytes)
{
    // The hash starts at 2166136261 and multiplies by 16777619. Empty text returns the start
    // value.
    EXPECT_EQ(cIdMapBase::HashText("", 0), 2166136261u);
    EXPECT_EQ(cIdMapBase::HashText("a", 1), 0xe40c292cu);
    // 0xE9 is sign-extended to 0xFFFFFFE9 before the XOR.
    const char high[] = "\xe9";
    uint32_t expected = (2166136261u ^ 0xFFFFFFE9u) * 16777619u;
    EXPECT_EQ(cIdMapBase::HashText(high, 1), expected);

    cIdMap<int> map(256);
    map.AddText(&g_A, "Media/Block.png");
    map.AddText(&g_B, "media/block.png");
    // Keys are case-sensitive and must match in full, so the two spellings are separate entries
    // and a prefix finds nothing.
    EXPECT_EQ(map.FindText("Media/Block.png"), &g_A);
    EXPECT_EQ(map.FindText("media/block.png"), &g_B);
    EXPECT_EQ(map.FindText("Media/Block.pn"), nullptr);
    EXPECT_EQ(map.RemoveText("Media/Block.png"), &g_A);
    EXPECT_EQ(map.FindText("Media/Block.png"), nullptr);
    EXPECT_EQ(map.Count(), 1u);
}
