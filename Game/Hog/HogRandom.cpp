/*
 * Sends each draw to a replaceable function kept in a function-local static, or to std::rand()
 * while that is empty.
 */
#include "Game/Hog/HogRandom.h"

#include <cstdlib>

namespace game
{

namespace
{

std::function<int()>& Source()
{
    static std::function<int()> source;
    return source;
}

} // namespace

int HogRand()
{
    return Source() ? Source()() : std::rand();
}

void SetHogRandomSource(std::function<int()> source)
{
    Source() = std::move(source);
}

} // namespace game
