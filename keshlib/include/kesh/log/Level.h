#pragma once
// Levels of the platform log core: one bit each, so a byte mask can enable any set of them.

namespace kesh::log
{

enum Level : int
{
    // Plain record of a call that worked; built only where errors are enabled and accepted by no sink.
    kSuccess = 0,
    kError = 2,
    kWarning = 4,
    kInfo = 8,
    // An internal condition that did not hold; the code goes on.
    kFailedCheck = 64,
};

} // namespace kesh::log
