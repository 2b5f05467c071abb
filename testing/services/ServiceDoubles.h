#pragma once
// The services' test doubles: each interface's `CreateDouble`, the "nothing there" answer (no current
// map, no event, reports dropped). The game program carries none of them; a test program links them
// and answers each interface's double until the test installs its own implementation.

#include "Game/Services/ServiceRegistry.h"

#include <memory>

namespace testing_support
{

// Every interface of Game/Services answers its double while nothing is installed for it. Test
// programs of the game's libraries make this call before their first test (DoublesAtStart.cpp).
void RegisterServiceDoubles();

// One interface's double only, for a program that wants the others to stay missing.
template <class I> void RegisterServiceDouble()
{
    game::CServiceRegistry::Instance().SetDouble<I>(&I::CreateDouble);
}

} // namespace testing_support
