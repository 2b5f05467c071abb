/*
 * Takes one hidden-object booster from its settings element to its effect on a round. The
 * constructor reads the attributes, packs and unlock trigger; Start notes a window and sets the
 * timers, and Tick runs them down and calls the derived class's Apply. The number held is not a
 * member: it is the resource of the booster's name in the funds holder, so without a holder the
 * count reads 0 and changes do nothing. The pending window is a bare pointer, so Forget has to be
 * called before that window goes away.
 */
#include "Game/Economy/CHogBooster.h"

#include "Game/Economy/CFund.h"
#include "Game/Economy/CFundsHolder.h"
#include "Game/Misc/Misc.h"
#include "Game/Services/MapServices.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CFundsState.h"
#include "engine/core/CSettingsGroup.h"

#include <algorithm>
#include <string>

namespace game
{

namespace
{

// Indices count from 0 and widget names from 1: index 0 with "buster_icon" gives "buster_icon1".
ob::ShortString IndexedName(const char* prefix, int index)
{
    return ob::ShortString((prefix + std::to_string(index + 1)).c_str());
}

} // namespace

ob::ShortString GetBoosterIconName(int index)
{
    return IndexedName("buster_icon", index);
}

ob::ShortString GetBoosterCoverName(int index)
{
    return IndexedName("buster_cover", index);
}

CHogBooster::CHogBooster(const ob::core::CSettingsGroup& element, CHogBoostersCollectionState* states)
{
    m_Name = element.GetFixedString(ob::ShortString("id"));
    m_Image = element.GetFixedString(ob::ShortString("image"));
    m_StartClipId = element.GetFixedString(ob::ShortString("start_clip"));
    m_LaunchOrder = element.GetAttributeInt(ob::ShortString("launch_order"));
    m_Title = element.GetAttributeInt(ob::ShortString("title"));
    m_Description = element.GetAttributeInt(ob::ShortString("descr"));
    // The play kinds: 0 adventure, 1 event, 3 decoration quest, 4 chest.
    static constexpr std::pair<const char*, int> kModes[] = {
        {"mode_adventure", 0},
        {"mode_event", 1},
        {"mode_decor", 3},
        {"mode_chest", 4},
    };
    // With mode_event and mode_chest set to "true" the set becomes {1, 4}. If no attribute is
    // "true" the set stays empty, and CanUse then refuses every play kind.
    for (const auto& [attribute, kind] : kModes)
        if (element.GetAttributeValue(ob::ShortString(attribute)) == "true")
            m_PlayKinds.insert(kind);
    if (const ob::core::CSettingsGroup* packs = element.FindGroup(ob::ShortString("BoosterPacks")))
        for (const auto& child : packs->GetChildren())
        {
            if (child->GetName().View() != "BoosterPack")
                continue;
            HogBoosterPack pack;
            pack.id = child->GetFixedString(ob::ShortString("id"));
            pack.quantity = child->GetAttributeInt(ob::ShortString("quantity"));
            pack.bonus = child->GetAttributeInt(ob::ShortString("bonus"));
            pack.price = child->GetAttributeInt(ob::ShortString("price"));
            pack.image = child->GetFixedString(ob::ShortString("image"));
            m_Packs.push_back(pack);
        }
    const ob::core::CSettingsGroup* unlock = element.FindGroup(ob::ShortString("unlock_trigger"));
    // Without states no trigger is made, even for an element that describes one, and IsUnlocked
    // then answers true.
    if (unlock != nullptr && states != nullptr)
    {
        const std::shared_ptr<IMapTriggers> triggers = Service<IMapTriggers>();
        // The saved state is looked up by m_Name, so the id must have been read before this point.
        m_UnlockTrigger = triggers->CreateTrigger(*unlock, states->GetBoosterState(m_Name).m_Trigger);
        if (m_UnlockTrigger)
            triggers->AddTrigger(m_UnlockTrigger);
    }
}

CHogBooster::~CHogBooster() = default;

void CHogBooster::Start(IHogWindow& window)
{
    // One window is pending at a time: a second Start before the countdown ends replaces the first
    // window, which then gets no effect.
    m_PendingWindow = &window;
    m_Introduced = true;
    m_StartClip.Load(m_StartClipId);
    m_ClipTimeLeft = GetClipLength(m_StartClip);
    // A timer of its own, so that a derived class can move the effect with SetApplyCountdown. With
    // a clip of 2000 ms and a countdown set to 500, the booster applies after 500 ms while the
    // clip plays on for 1500.
    m_ApplyCountdown = m_ClipTimeLeft;
    const auto& objects = m_StartClip.Objects();
    // Two passes, so that the last object is stopped before the first one resumes.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->Stop();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        (*it)->Resume();
}

void CHogBooster::Forget(const IHogWindow& window)
{
    // Closing some other window cancels nothing. The timers are left alone: the clip plays to its
    // end and Tick finds no window to apply to.
    if (m_PendingWindow == &window)
        m_PendingWindow = nullptr;
}

void CHogBooster::Tick(int32_t deltaMs)
{
    const int32_t dt = std::max(deltaMs, 0);
    // Takes no more than what is left, so the timer stops at 0: 30 ms left and a delta of 50 give
    // 0, not -20. A value of -1 stays -1.
    m_ClipTimeLeft -= std::min(dt, std::max(m_ClipTimeLeft, 0));
    // A clip that did not load measures -1: the booster then applies at this tick.
    const int32_t step = std::min(dt, std::max(m_ApplyCountdown, 0));
    m_ApplyCountdown -= step;
    if (m_ApplyCountdown <= 0 && m_PendingWindow != nullptr)
    {
        IHogWindow* window = m_PendingWindow;
        // Cleared before Apply, so that later ticks do not apply again and a Start made from
        // inside Apply keeps its new window.
        m_PendingWindow = nullptr;
        Apply(*window);
    }
    // Tests the time already reduced above: the tick that uses up the clip emits the signal
    // instead of updating the clip.
    if (m_ClipTimeLeft > 0)
        m_StartClip.Update();
    else
        m_Signal.Emit();
}

ob::misc::FloatVector CHogBooster::GetClipScale() const
{
    return m_ClipTimeLeft > 0 ? m_StartClip.m_Size : ob::misc::FloatVector{0.0f, 0.0f};
}

int32_t CHogBooster::GetCount() const
{
    const CFundsHolder* holder = CFundsHolder::Instance();
    return holder != nullptr ? holder->GetResource(m_Name).GetCount() : 0;
}

bool CHogBooster::IsUnlocked() const
{
    return !m_UnlockTrigger || m_UnlockTrigger->IsComplete();
}

bool CHogBooster::CanUse(int playKind) const
{
    return m_UserSelected && HasAny() && IsUnlocked() && IsOfferedIn(playKind);
}

void CHogBooster::SetCount(int32_t count)
{
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return;
    // The count is a target and only the change is passed on: from 3 to 5 adds 2, from 5 to 3
    // takes 2, and an equal count announces nothing.
    const int32_t difference = count - GetCount();
    if (difference > 0)
        holder->AddResource(CGameResource(m_Name, difference));
    else if (difference < 0)
    {
        // This changes the list directly instead of going through the holder, so the announcement
        // has to be made here.
        SubtractResource(holder->GetResources(), CGameResource(m_Name, -difference));
        holder->GetFundsChanged().Emit();
    }
}

void CHogBooster::SetCountSilently(int32_t count)
{
    CFundsHolder* holder = CFundsHolder::Instance();
    if (holder == nullptr)
        return;
    ResourceList& resources = holder->GetResources();
    // Overwrites the entry of this name; one is appended only when there is none, so no duplicate
    // arises here.
    for (CGameResource& resource : resources)
        if (resource.GetName() == m_Name)
        {
            resource.SetCount(count);
            return;
        }
    resources.emplace_back(m_Name, count);
}

void CHogBooster::GiveInitialCount(const ob::core::CSettingsGroup* gameElement)
{
    const ob::core::CSettingsGroup* initial =
        gameElement != nullptr ? gameElement->FindGroup(ob::ShortString("initial_resources")) : nullptr;
    if (initial == nullptr)
        return;
    // Each match sets the count rather than adding to it, so the last one wins: entries of 3 and 5
    // leave 5, not 8.
    for (const auto& child : initial->GetChildren())
        if (child->GetName().View() == "HogBooster" &&
            child->GetAttributeValue(ob::ShortString("type")) == m_Name.View())
            SetCountSilently(child->GetAttributeInt(ob::ShortString("value")));
}

int CHogBooster::GetTypeIndex() const
{
    if (m_Name.View() == kGoldModeBoosterId)
        return 1;
    if (m_Name.View() == kMagnetBoosterId)
        return 2;
    return 0;
}

} // namespace game
