/*
 * Wraps the alliance state's saved person and gift records in shared objects and keeps one
 * registry of them for the process. Instance creates that registry, has Rebuild fill the person
 * list and the id map, and then subscribes the gifts client; DestroyInstance takes these steps
 * back. The list and the map share the same person objects, so a removal has to clear both as well
 * as the saved record. Persons hold no copies of their data: each getter reads the record, so a
 * changed status shows in the next GetFriends.
 */
#include "Game/Social/CPersonsRegistry.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/State/Classes/CAllianceState.h"
#include "Game/State/Root/CGameState.h"
#include "Game/Windows/Widgets/CustomWidgets.h"

#include "engine/TextConv.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

namespace game
{

namespace
{

std::shared_ptr<CPersonsRegistry> g_Registry;
// Gifts are offered by the push client, which outlives nothing here: the subscription goes with the
// registry.
bool g_Subscribed = false;

} // namespace

// ---- persons

CPerson::CPerson(CPersonState& record, std::weak_ptr<CPersonsRegistry> registry)
    : m_Record(&record), m_Registry(std::move(registry))
{
}

void CPerson::Remove()
{
    // A window may still hold a person whose registry is gone; the lock then gives null and
    // nothing is removed.
    if (const std::shared_ptr<CPersonsRegistry> registry = m_Registry.lock())
        registry->RemovePerson(*this);
}

bool CPerson::AssignHouse(const std::string& houseId)
{
    if (!m_Record->m_HouseType.Get().empty() || !m_Record->m_HouseId.Get().empty())
        return false;
    m_Record->m_HouseId.Set(houseId);
    return true;
}

std::string CPerson::GetId() const
{
    return m_Record->m_Id.Get();
}

std::string CPerson::GetGuid() const
{
    return m_Record->m_Guid.Get();
}

std::string CPerson::GetImageId() const
{
    return m_Record->m_ImageId.Get();
}

ob::WString CPerson::GetName() const
{
    return ob::WString(m_Record->m_Name.Get().View());
}

int CPerson::GetStatus() const
{
    return m_Record->m_Status.Get();
}

int64_t CPerson::GetHintTime() const
{
    return m_Record->m_HintTime.Get();
}

bool CPerson::IsHogHintReady(int64_t nowSeconds, int32_t cooldownSeconds) const
{
    // The comparison is strict: with a hint at 1000 and a cooldown of 60, 1060 is still too early
    // and 1061 is ready.
    return nowSeconds - m_Record->m_HintTime.Get() > static_cast<int64_t>(cooldownSeconds);
}

void CFakePerson::ShowAvatar(CAvatarImageWidget& widget) const
{
    widget.SetImageByName(ob::ShortString(GetImageId().c_str()));
}

void CRealPerson::ShowAvatar(CAvatarImageWidget& widget) const
{
    widget.SetImageByName(ob::ShortString(kDefaultFriendIcon));
    widget.SetAvatar(GetId(), GetImageId());
}

// ---- the registry

CPersonsRegistry& CPersonsRegistry::Instance()
{
    if (!g_Registry)
    {
        CGameState* state = CGameState::Get();
        // Static because the registry keeps a reference to the state it is given, which must stay
        // valid after this call returns. The choice between the game state and this stand-alone
        // one is made only when a registry is created.
        static CAllianceState orphan(nullptr, ob::ShortString("alliance_state"));
        g_Registry = Create(state != nullptr ? state->m_AllianceState : orphan);
    }
    if (!g_Registry->m_Built)
        g_Registry->Rebuild();
    // Subscribing comes after the build, so a gift pushed from here on meets a registry whose
    // persons are in place. The flag keeps later calls from subscribing the same client again.
    if (!g_Subscribed)
    {
        g_Subscribed = true;
        CPushStreamClient::Instance().Subscribe(&g_Registry->m_GiftsClient);
    }
    return *g_Registry;
}

bool CPersonsRegistry::IsBuilt()
{
    return g_Registry && g_Registry->m_Built;
}

void CPersonsRegistry::DestroyInstance()
{
    // Moving the pointer out empties the global, so IsBuilt is false from here on and a second
    // call returns at the check below. The local owner keeps the registry alive until the end of
    // this function.
    std::shared_ptr<CPersonsRegistry> registry = std::move(g_Registry);
    if (!registry)
        return;
    // The push client was given the address of a member of the registry, so it has to let go of it
    // before the registry is released.
    if (g_Subscribed && CPushStreamClient::Exists())
        CPushStreamClient::Instance().Unsubscribe(&registry->m_GiftsClient);
    g_Subscribed = false;
    registry->m_AllianceClient.CancelAll();
}

std::shared_ptr<CPersonsRegistry> CPersonsRegistry::Create(CAllianceState& alliance)
{
    return std::make_shared<CPersonsRegistry>(alliance);
}

CPersonsRegistry::CPersonsRegistry(CAllianceState& alliance) : m_Alliance(alliance), m_GiftsClient(*this) {}

CPersonsRegistry::~CPersonsRegistry() = default;

void CPersonsRegistry::LoadManagerSettings()
{
    auto document = ob::core::CSettingsGroup::MakeEmpty();
    if (!document->LoadXml(ob::fs::CPath::FromUtf8(kGameConfigPath)))
        return;
    LoadManagerSettings(*document);
}

void CPersonsRegistry::LoadManagerSettings(const ob::core::CSettingsGroup& document)
{
    const ob::core::CSettingsGroup* game = document.FindGroup(ob::ShortString("game"));
    // Every step passes null on, so a document without the group at either level ends at the same
    // check as one without the attribute.
    const ob::core::CSettingsGroup* hogFriend =
        game != nullptr ? game->FindGroup(ob::ShortString("hog_friend")) : nullptr;
    const ob::core::SettingsAttribute* cooldown =
        hogFriend != nullptr ? hogFriend->FindAttribute(ob::ShortString("cooldown")) : nullptr;
    if (cooldown == nullptr)
        return;
    const std::string& text = cooldown->Value();
    if (text.empty())
    {
        m_HogFriendCooldown = 0;
        return;
    }
    int32_t value = 0;
    // The whole text must be used up: "300" gives 300, while "300s" stops at the "s" and is
    // refused. A leading space or plus sign fails too, and "3000000000" is out of range for 32
    // bits.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
    {
        ob::diag::CLog::Instance().Write(
            "CPersonsRegistry", 1, "\"hog_friend\" \"cooldown\" '%s' is not a whole number", text.c_str());
        return;
    }
    m_HogFriendCooldown = value;
}

void CPersonsRegistry::Rebuild()
{
    if (m_Built)
        return;
    // Set before the work starts, so a call of Instance made during the build returns the registry
    // and does not build again.
    m_Built = true;
    LoadManagerSettings();

    // The fake friend's record is overwritten on each build, whatever was saved in it. Its status
    // of 1 makes GetFriends include it.
    CPersonState& fake = m_Alliance.m_Fake;
    fake.m_Guid.Set(kFakeFriendGuid);
    fake.m_Id.Set(kFakeFriendId);
    fake.m_Level.Set(5);
    fake.m_Attempts.Set(0);
    fake.m_ImageId.Set(kFakeFriendImage);
    fake.m_Name.Set(ob::WideShortString(std::u16string_view(u"$22")));
    fake.m_Status.Set(1);
    // weak_from_this gives an empty pointer unless a shared_ptr already owns the registry, which
    // is why this is not done in the constructor.
    m_Fake = std::make_shared<CFakePerson>(fake, weak_from_this());

    // Kept ids, not kept persons: if two records share an id and only one has status 1, both stay.
    std::unordered_set<std::string> keep;
    m_Persons.push_back(m_Fake);
    m_PersonsById[m_Fake->GetId()] = m_Fake;
    keep.insert(m_Fake->GetId());

    for (const auto& record : m_Alliance.m_People)
    {
        auto person = std::make_shared<CRealPerson>(*record, weak_from_this());
        m_Persons.push_back(person);
        // A later record with the same id takes the entry; both stay listed.
        m_PersonsById[person->GetId()] = person;
        if (record->m_Status.Get() == 1)
            keep.insert(person->GetId());
    }

    // Collected first, because RemovePerson erases from m_Persons and would invalidate a loop
    // running over it.
    std::vector<PersonPtr> dropped;
    for (const PersonPtr& person : m_Persons)
        if (keep.count(person->GetId()) == 0)
            dropped.push_back(person);
    for (const PersonPtr& person : dropped)
        RemovePerson(*person);
}

void CPersonsRegistry::RemovePerson(const CPerson& person)
{
    // Held here: the list may hold the last owner.
    PersonPtr holder;
    // A person may be removing itself through Remove, so it has to live until that member
    // function's call into here is done.
    for (const PersonPtr& listed : m_Persons)
        if (listed.get() == &person)
            holder = listed;
    m_PersonsById.erase(person.GetId());
    m_Alliance.m_People.Remove(&person.Record());
    m_Persons.erase(std::remove_if(m_Persons.begin(), m_Persons.end(),
                                   [&person](const PersonPtr& listed) { return listed.get() == &person; }),
                    m_Persons.end());
}

PersonPtr CPersonsRegistry::FindPerson(const std::string& id) const
{
    const auto found = m_PersonsById.find(id);
    return found != m_PersonsById.end() ? found->second : nullptr;
}

std::vector<PersonPtr> CPersonsRegistry::GetFriends() const
{
    std::vector<PersonPtr> friends;
    // The status is checked again although Rebuild has filtered by it, since a record can change
    // afterwards.
    for (const PersonPtr& person : m_Persons)
        if (person->GetStatus() == 1)
            friends.push_back(person);
    return friends;
}

void CPersonsRegistry::SetLastHogFriend(const CPerson& person)
{
    SetLastHogFriendId(person.GetId());
}

void CPersonsRegistry::SetLastHogFriendId(const std::string& id)
{
    m_Alliance.m_LastHogFriend.Set(id);
}

PersonPtr CPersonsRegistry::GetLastHogFriend() const
{
    // The saved id can outlast its person; the result is null when no listed person has it.
    return FindPerson(m_Alliance.m_LastHogFriend.Get());
}

// ---- gifts

std::shared_ptr<CGift> CPersonsRegistry::FindGift(const std::string& senderGuid,
                                                  const std::string& title) const
{
    for (const std::shared_ptr<CGift>& gift : m_Gifts)
        if (gift->Record().m_Guid.Get() == senderGuid && gift->Record().m_Title.Get() == title)
            return gift;
    return nullptr;
}

std::shared_ptr<CGift> CPersonsRegistry::CreateGift(const std::string& senderGuid, const std::string& title)
{
    // A gift pushed twice gives one record: the second call returns the first gift and does not
    // mark it new again. The same sender with another title gets a gift of its own.
    if (std::shared_ptr<CGift> found = FindGift(senderGuid, title))
        return found;
    CGiftState& record = m_Alliance.m_Gifts.Append();
    auto gift = std::make_shared<CGift>(record);
    m_Gifts.push_back(gift);
    // Sender and title are the key FindGift compares, so both are written before the gift is
    // marked new and handed out.
    record.m_Guid.Set(senderGuid);
    record.m_Title.Set(title);
    gift->MarkNew();
    return gift;
}

} // namespace game
