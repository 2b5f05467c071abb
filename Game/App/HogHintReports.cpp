/*
 * Passes what happens with hints and round starts on to the trigger manager, the statistics
 * senders, the friend's record and the push client. The object holds no state and finds its
 * targets at the time of each call. Triggers and statistics are reached through separate methods
 * that do not call each other, so a caller that wants both must make both calls.
 */
#include "Game/App/HogHintReports.h"

#include "Game/Data/HogDescription.h"
#include "Game/Hog/HogHintNames.h"
#include "Game/Online/CPushStreamClient.h"
#include "Game/Online/CStatistics.h"
#include "Game/Services/IEventsSchedule.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Social/CPersonsRegistry.h"
#include "Game/State/Classes/CAllianceState.h"
#include "Game/Triggers/CTriggerManager.h"

#include <string>

namespace game
{

namespace
{

class CHogHintReports final : public IHogHintReports
{
public:
    void OnUseHint(std::string_view hintName, int32_t level) override
    {
        // The triggers receive only whether the level is nonzero: 0 becomes false, while 1 and 3
        // both become true.
        CTriggerManager::Instance().OnUseHint(hintName, level != 0);
    }
    void OnFriendHint() override { CTriggerManager::Instance().OnFriendHint(); }
    void OnStartHog(std::string_view hogId, int32_t searchMode) override
    {
        CTriggerManager::Instance().OnStartHog(hogId, searchMode);
    }
    // The round's friend is the one the start window chose, the registry's last hog friend; its
    // cooldown counts from now. The round's end saves the game.
    void StampFriendHint(int64_t seconds) override
    {
        // With no last friend in the registry, nothing is stamped. The value is handed to
        // m_HintTime as given, so the caller chooses the moment.
        if (const PersonPtr person = CPersonsRegistry::Instance().GetLastHogFriend())
            person->Record().m_HintTime.Set(seconds);
    }
    void SendEventHintUse(bool upgraded, std::string_view hintName) override
    {
        // The local shared pointer keeps the event alive while its name and stage are read. When
        // no event is running, the report is dropped.
        const std::shared_ptr<IGameEvent> event = Service<IEventsSchedule>()->GetCurrentEvent();
        if (!event)
            return;
        CStatistics::SendHintUsed(MakeEventPrefixedName(*event), event->GetStageName(), upgraded, hintName);
    }
    void SendPlaceHintUse(std::string_view place, int32_t searchMode, int32_t kind) override
    {
        // The numeric mode and kind are turned into names before sending, so a change in
        // SearchModeName or HogHintName also changes what the statistics receive.
        CStatistics::SendHintEvent(place, SearchModeName(searchMode), HogHintName(kind));
    }
    void SendLightsHintUse(int32_t difficulty, int32_t searchMode, std::string_view hogId,
                           int32_t kind) override
    {
        CStatistics::SendUseHintsLights(difficulty, SearchModeName(searchMode), hogId, HogHintName(kind));
    }
    void SendLightsHintBought(int32_t difficulty, int32_t searchMode, std::string_view hogId,
                              int32_t kind) override
    {
        // Takes the same arguments as SendLightsHintUse but goes to the sender for purchases,
        // which keeps hints bought apart from hints used.
        CStatistics::SendBuyHintsLights(difficulty, SearchModeName(searchMode), hogId, HogHintName(kind));
    }
    void FetchPushNow() override
    {
        // Exists is asked first so that Instance is not called when there is no client; the
        // request is then ignored, not kept for later.
        if (CPushStreamClient::Exists())
            CPushStreamClient::Instance().KickFetch();
    }
};

} // namespace

std::shared_ptr<IHogHintReports> MakeHogHintReports()
{
    // Each call makes a new object; as it has no fields, several can exist side by side without
    // conflict.
    return std::make_shared<CHogHintReports>();
}

} // namespace game
