/*
 * Turns a pushed message into a saved gift and credits its items on the spot. HandleMessage
 * creates the gift through the registry, reads each amount with ReadGiftCount, sorts the item with
 * GiftKindOf, adds it as a subject and grants it. CGift and CGiftSubject are views over records of
 * the saved state, which must outlive them. A record's count is the amount still to be credited,
 * and 0 means it is settled; this is what lets granting be repeated without paying twice.
 */
#include "Game/Social/CGifts.h"

#include "Game/Social/CPersonsRegistry.h"
#include "Game/State/Classes/CAllianceState.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace game
{

namespace
{

const Json::Value* ObjectMember(const Json::Value& object, const char* key)
{
    // JsonCpp's find accepts only an object or null, hence the type check first.
    return object.isObject() ? object.find(key, key + std::char_traits<char>::length(key)) : nullptr;
}

// The members of an object by ascending key, or the elements of an array keyed by their index.
std::vector<std::pair<std::string, const Json::Value*>> Members(const Json::Value& value)
{
    // In an array the index serves as the name, so items sent as an array have groups "0", "1" and
    // so on, which GiftKindOf sorts as kGiftOther.
    std::vector<std::pair<std::string, const Json::Value*>> members;
    if (value.isObject())
        for (const std::string& key : value.getMemberNames())
            members.emplace_back(key, value.find(key.data(), key.data() + key.size()));
    else if (value.isArray())
        for (Json::ArrayIndex i = 0; i < value.size(); ++i)
            members.emplace_back(std::to_string(i), &value[i]);
    return members;
}

} // namespace

int32_t ReadGiftCount(const Json::Value& value)
{
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (value.isIntegral())
    {
        // Unsigned values above the limit are caught first, since the largest do not fit int64:
        // 3000000000 gives 2147483647. Negative numbers fall through to the clamp below, so -5
        // gives 0.
        if (value.isUInt64() && value.asUInt64() > static_cast<uint64_t>(kMax))
            return static_cast<int32_t>(kMax);
        if (value.isInt64())
            return static_cast<int32_t>(std::clamp<int64_t>(value.asInt64(), 0, kMax));
        return 0;
    }
    if (value.isDouble())
    {
        const double number = value.asDouble();
        // Written as a negation so that NaN, for which comparisons are false, also gives 0.
        if (!(number > 0.0))
            return 0;
        // The limit is tested before the cast because converting an out-of-range double to int32
        // is undefined. Fractions are cut: 2.9 gives 2.
        return number >= static_cast<double>(kMax) ? static_cast<int32_t>(kMax)
                                                   : static_cast<int32_t>(number);
    }
    if (!value.isString())
        return 0;
    const std::string text = value.asString();
    size_t at = 0;
    if (at < text.size() && text[at] == '+')
        ++at;
    if (at == text.size())
        return 0;
    int64_t count = 0;
    for (; at < text.size(); ++at)
    {
        const char c = text[at];
        if (c < '0' || c > '9')
            return 0;
        // Clamping after each digit keeps the next step, at most 2147483647 * 10 + 9, well within
        // int64 however long the text is. "+12" goes 1, 12; "12a" is dropped to 0 at the "a".
        count = std::min<int64_t>(count * 10 + (c - '0'), kMax);
    }
    return static_cast<int32_t>(count);
}

// The first match wins, so a name known both as a map booster and as a decoration is a map
// booster. The credits are asked only about the "resource" group, and "gem" in another group is
// not gems.
int GiftKindOf(const std::string& group, const std::string& name, IGiftCredits& credits)
{
    if (group == "artifact")
        return kGiftArtefact;
    if (group != "resource")
        return kGiftOther;
    if (name == "gem")
        return kGiftGems;
    if (credits.IsHogBooster(name))
        return kGiftHogBooster;
    if (credits.IsMapBooster(name))
        return kGiftMapBooster;
    if (credits.IsDecor(name))
        return kGiftDecor;
    return kGiftOther;
}

// ---- subjects and gifts

bool CGiftSubject::Grant(IGiftCredits& credits)
{
    // A negative saved count is treated as nothing to credit.
    const int32_t count = std::max(0, m_Record->m_Count.Get());
    const std::string name = m_Record->m_Name.Get();
    // A subject credited before (or of a zero amount) has nothing left: no report, no save.
    if (count == 0)
        return true;
    switch (m_Record->m_Type.Get())
    {
    case kGiftArtefact:
        credits.AddArtefact(name, count);
        break;
    case kGiftGems:
        credits.AddGems(count);
        break;
    case kGiftMapBooster:
        credits.AddMapBooster(name, count);
        break;
    case kGiftDecor:
        // A decoration is owned or not, so the count is not passed on: 3 of one credit the same as
        // 1.
        credits.AddDecor(name);
        break;
    default: // 0, 3 and unknown codes credit as resources
        credits.AddResource(name, count);
        break;
    }
    // Marks the subject as settled; without it the next GrantAll on this gift would credit the
    // amount again.
    m_Record->m_Count.Set(0);
    return true;
}

CGift::CGift(CGiftState& record) : m_Record(&record), m_New(record.m_New.Get())
{
    for (const auto& subject : record.m_Subjects)
        m_Subjects.push_back(std::make_shared<CGiftSubject>(*subject));
}

// Sets the local flag and the saved one together, so IsNew() and the record agree.
void CGift::MarkNew()
{
    m_New = true;
    m_Record->m_New.Set(true);
}

std::shared_ptr<CGiftSubject> CGift::FindSubject(int kind, const std::string& name) const
{
    for (const std::shared_ptr<CGiftSubject>& subject : m_Subjects)
        if (subject->Record().m_Type.Get() == kind && subject->Record().m_Name.Get() == name)
            return subject;
    return nullptr;
}

// An item of the same kind and name is merged into its subject, others get a new record and a view
// on it. Because a granted subject stands at 0, adding 2 gems after 3 were credited leaves a count
// of 2, and only those 2 are paid next. The count is expected to be non-negative, as ReadGiftCount
// returns it, since the sum is limited only from above.
void CGift::AddSubject(int kind, int32_t count, const std::string& name)
{
    MarkNew();
    if (const std::shared_ptr<CGiftSubject> subject = FindSubject(kind, name))
    {
        // Summed in 64 bits, so that 2147483647 + 5 is cut to the maximum and does not overflow.
        const int64_t sum = static_cast<int64_t>(subject->Record().m_Count.Get()) + count;
        subject->Record().m_Count.Set(
            static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max())));
        return;
    }
    CGiftSubjectState& record = m_Record->m_Subjects.Append();
    record.m_Type.Set(kind);
    record.m_Name.Set(name);
    record.m_Count.Set(count);
    m_Subjects.push_back(std::make_shared<CGiftSubject>(record));
}

bool CGift::GrantAll(IGiftCredits& credits)
{
    bool all = true;
    // Grant stands left of && so that it runs for each subject even if an earlier one had returned
    // false.
    for (const std::shared_ptr<CGiftSubject>& subject : m_Subjects)
        all = subject->Grant(credits) && all;
    return all;
}

// ---- the client

IGiftCredits& CGiftsClient::Credits()
{
    // Made on first use, so credits given through SetCredits beforehand are kept.
    if (!m_Credits)
        m_Credits = IGiftCredits::CreateGameCredits();
    return *m_Credits;
}

bool CGiftsClient::HandleMessage(const PushStreamMessage& message)
{
    const Json::Value& additional = message.additional;
    if (message.message != "gift" && !additional.isNull() && !additional.isObject())
        return false;
    // "additional" counts only as an object: an array or a scalar holds no title and no items.
    const Json::Value* text = ObjectMember(additional, "text");
    // The title stays "0" when "text" is missing, null, an array or an object; numbers and
    // booleans are taken as their text, 5 as "5".
    std::string title = "0";
    if (text != nullptr && !text->isNull())
    {
        if (text->isString())
            title = text->asString();
        else if (text->isIntegral() || text->isDouble() || text->isBool())
            title = text->asString();
    }
    // Created before the items are looked at, so a message without usable items still leaves a
    // gift and returns true.
    const std::shared_ptr<CGift> gift = m_Registry.CreateGift(
        m_Registry.GetFakePerson() ? m_Registry.GetFakePerson()->GetGuid() : std::string(kFakeFriendGuid),
        title);
    const Json::Value* items = ObjectMember(additional, "items");
    if (items == nullptr || !(items->isObject() || items->isArray()))
        return true;
    IGiftCredits& credits = Credits();
    const bool offer = message.message == "offer";
    for (const auto& [group, members] : Members(*items))
    {
        if (!members->isObject() && !members->isArray())
            continue;
        for (const auto& [name, amount] : Members(*members))
        {
            const int32_t count = ReadGiftCount(*amount);
            gift->AddSubject(GiftKindOf(group, name, credits), count, name);
            // Runs after each item, yet pays only the one just added, as earlier subjects are at
            // 0. For {"gem": 5, "wood": 2} in "resource" the first pass credits 5 gems and the
            // second only 2 wood.
            gift->GrantAll(credits);
            if (offer)
                credits.SendOfferGot(count);
        }
    }
    return true;
}

} // namespace game
