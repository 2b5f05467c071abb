// A gift push message (first byte: the message text "gift", "offer" or another; the rest is the
// "additional" JSON): any JSON reads without throwing; at most one gift is recorded, every subject
// is credited in full (count 0 afterwards) and no credit is negative.

#include "BoundedJson/BoundedJson.h"
#include "Game/Social/CGifts.h"
#include "Game/Social/CPersonsRegistry.h"
#include "Game/State/Classes/CAllianceState.h"
#include "fuzz/FuzzCheck.h"

#include <cstdint>
#include <memory>
#include <string>

namespace
{

class CheckingCredits final : public game::IGiftCredits
{
public:
    bool IsHogBooster(const std::string& name) override { return name == "hint"; }
    bool IsMapBooster(const std::string& name) override { return name == "map"; }
    bool IsDecor(const std::string& name) override { return name == "decor"; }
    void AddResource(const std::string&, int32_t count) override { FUZZ_CHECK(count > 0); }
    void AddArtefact(const std::string&, int32_t count) override { FUZZ_CHECK(count > 0); }
    void AddGems(int32_t count) override { FUZZ_CHECK(count > 0); }
    void AddMapBooster(const std::string&, int32_t count) override { FUZZ_CHECK(count > 0); }
    void AddDecor(const std::string&) override {}
    void SendOfferGot(int32_t count) override { FUZZ_CHECK(count >= 0); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static const char* const kTexts[] = {"gift", "offer", "news"};
    game::PushStreamMessage message;
    message.message = kTexts[data[0] % 3];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (!bounded_json::ReadJson(text, message.additional))
        return 0;
    game::CAllianceState alliance(nullptr, ob::ShortString("alliance_state"));
    const auto registry = game::CPersonsRegistry::Create(alliance);
    registry->GetGiftsClient().SetCredits(std::make_shared<CheckingCredits>());
    // Not built (no settings file is read): gifts then come from the fake friend's guid all the same.
    const bool taken = registry->GetGiftsClient().HandleMessage(message);
    FUZZ_CHECK(taken ==
               (message.message == "gift" || message.additional.isNull() || message.additional.isObject()));
    FUZZ_CHECK(alliance.m_Gifts.Size() == (taken ? 1u : 0u));
    for (const auto& gift : alliance.m_Gifts)
        for (const auto& subject : gift->m_Subjects)
            FUZZ_CHECK(subject->m_Count.Get() == 0);
    return 0;
}
