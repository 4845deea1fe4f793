// The game's state object, its generator and the decimal form of scores.
#include "game/gemrow_state.h"

#include <algorithm>

namespace Gemrow
{

namespace
{
GameState g_State;
}

GameState& State() { return g_State; }

void ResetState() { g_State = GameState{}; }

int NextRandom()
{
    g_State.randomState = g_State.randomState * 214013u + 2531011u;
    return static_cast<int>((g_State.randomState >> 16) & 0x7fffu);
}

std::string PointsToDecimal(Points value)
{
    std::string digits;
    do
    {
        digits.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    std::reverse(digits.begin(), digits.end());
    return digits;
}

} // namespace Gemrow
