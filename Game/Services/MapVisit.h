#pragma once
// What the map needs of the visit manager: the houses of a friend's map ask whether a visit is shown,
// the visit data's help records, the visitor's helps, the help request and its reply; the map
// screen's friend-location button starts a visit. The inert default has no visit: nothing helped,
// no helps allowed, a help request is answered at once with a failure, and no visit starts.

#include "Game/Services/ServiceRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game
{

class IMapVisit
{
public:
    struct Reward
    {
        std::string m_Resource;
        int m_Amount = 0;
    };
    // The reply to a help request (main thread): success and the visitor's rewards.
    using HelpReply = std::function<void(bool success, const std::vector<Reward>& rewards)>;

    virtual ~IMapVisit() = default;
    virtual bool IsVisitInProgress() const = 0;
    // The help record the visit data holds for the house: the end of its production, seconds
    // since 1970; none when the house is not listed.
    virtual std::optional<int64_t> FindHelpEnd(const std::string& house) const = 0;
    // Whether the visitor has helped this house already.
    virtual bool IsHelpedByVisitor(const std::string& house) const = 0;
    // The production time of a helped house, seconds.
    virtual int GetProductionSeconds() const = 0;
    virtual int GetHelpsDone() const = 0;
    virtual int GetHelpsAllowed() const = 0;
    // The visit window that is current now, for identity only (never used as a pointer); null
    // without one.
    virtual const void* GetCurrentVisitWindow() const = 0;
    // Asks the server to help the house; the reply comes later on the main thread.
    virtual void ClickLocation(const std::string& house, HelpReply reply) = 0;
    // The visit manager has already told the player that the connection failed.
    virtual bool IsErrorShown() const = 0;
    // Asks the game server for a random player and visits that player's map.
    virtual void VisitRandomFriend() {}

    static std::shared_ptr<IMapVisit> CreateDouble();
    inline static const CServiceDeclaration<IMapVisit> kServiceDeclaration{};
};

} // namespace game
