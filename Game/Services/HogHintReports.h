#pragma once
// Whom the hidden-object window tells about the hints used in a round and about the round's start:
// the trigger manager ("use_hint", "friend_hint", the tutorial's "start_hog"), the statistics, the
// friend who lent the hint and the push-message client. The inert default tells nobody.

#include "Game/Services/ServiceRegistry.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace game
{

class IHogHintReports
{
public:
    virtual ~IHogHintReports() = default;
    static std::shared_ptr<IHogHintReports> CreateDouble();
    inline static const CServiceDeclaration<IHogHintReports> kServiceDeclaration{};

    // The trigger manager's hint events; level is the hint's upgrade level.
    virtual void OnUseHint(std::string_view hintName, int32_t level) = 0;
    virtual void OnFriendHint() = 0;
    // The tutorial hears that a round of the scene started in the search mode.
    virtual void OnStartHog(std::string_view hogId, int32_t searchMode) = 0;
    // The friend whose hint the round was given: its last hint time becomes these seconds since 1970.
    virtual void StampFriendHint(int64_t seconds) = 0;
    // Statistics of one use: in an event round, under the running event and its stage; otherwise
    // under the place (the entry's name, "cluster_01" for a chest, empty for a decoration quest) and
    // under the round's difficulty.
    virtual void SendEventHintUse(bool upgraded, std::string_view hintName) = 0;
    virtual void SendPlaceHintUse(std::string_view place, int32_t searchMode, int32_t kind) = 0;
    virtual void SendLightsHintUse(int32_t difficulty, int32_t searchMode, std::string_view hogId,
                                   int32_t kind) = 0;
    // A hint collection of that hint kind bought inside the round, under the round's difficulty.
    virtual void SendLightsHintBought(int32_t difficulty, int32_t searchMode, std::string_view hogId,
                                      int32_t kind) = 0;
    // The push-message client fetches now and restarts its countdown.
    virtual void FetchPushNow() = 0;
};

} // namespace game
