#pragma once
// The one source of the round code's random draws: the C library's rand(), seeded once by the engine
// application. Every draw of the round set-up goes through HogRand in a fixed order, so a test can
// script the sequence.

#include <functional>

namespace game
{

int HogRand();
// Replaces the source (null: rand() again). Main thread only.
void SetHogRandomSource(std::function<int()> source);

} // namespace game
