// Linked into each test and fuzz program of the game's libraries: the doubles answer from the
// program's start, before any test or input asks for a service.

#include "testing/services/ServiceDoubles.h"

namespace
{

const bool kDoublesRegistered = []
{
    testing_support::RegisterServiceDoubles();
    return true;
}();

} // namespace
