/*
 * Swallows the reports and requests about hint use. No method returns a value or keeps an
 * argument, so callers cannot observe any effect, and the string views need to live no longer than
 * the call.
 */
#include "Game/Services/HogHintReports.h"

namespace game
{
namespace
{

class CNoHintReports final : public IHogHintReports
{
public:
    void OnUseHint(std::string_view, int32_t) override {}
    void OnFriendHint() override {}
    void OnStartHog(std::string_view, int32_t) override {}
    // The stamp is not stored, so no cooldown can be derived from it through this object.
    void StampFriendHint(int64_t) override {}
    void SendEventHintUse(bool, std::string_view) override {}
    void SendPlaceHintUse(std::string_view, int32_t, int32_t) override {}
    void SendLightsHintUse(int32_t, int32_t, std::string_view, int32_t) override {}
    void SendLightsHintBought(int32_t, int32_t, std::string_view, int32_t) override {}
    void FetchPushNow() override {}
};

} // namespace

std::shared_ptr<IHogHintReports> IHogHintReports::CreateDouble()
{
    return std::make_shared<CNoHintReports>();
}

} // namespace game
