/*
 * Copies one fund element, finds the HUD widget its icon should fly to, and hands the element over
 * to the funds, a quest, the map or the running event. Assign fills one of three pointers and
 * fixes the drop manager; the other methods branch on which pointer is set. The target depends on
 * the window of that manager, while crediting does not use the manager, so a reward can still be
 * delivered after its manager is gone.
 */
#include "Game/Windows/Rewards/CDropEntry.h"

#include "Game/Economy/CFundsHolder.h"
#include "Game/Services/RewardsEvent.h"
#include "Game/Services/RewardsMap.h"
#include "Game/Services/SaveManager.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/Windows/Rewards/CDropManager.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CBaseWidget.h"

#include <string_view>

namespace game
{
namespace
{

using ob::misc::FloatVector;
using Target = std::pair<FloatVector, FloatVector>;

// The map service supplies just a position for a booster, so the size at the end of the flight is
// fixed here.
constexpr FloatVector kMapBoosterTargetSize{206.0f, 198.0f};

// Resource names of the map screens' HUD, each with its target widget.
struct NamedTarget
{
    std::string_view resource;
    std::string_view widget;
};

// The first row with a matching name wins, and several resources may share a widget. A resource
// missing here is tried as a map booster and then as a decor item before it is left without a
// target.
constexpr NamedTarget kMapTargets[] = {
    {"fire", "fire_for_drop"},
    {"greenfire", "greenfire_for_drop"},
    {"wood", "wood_for_drop"},
    {"food", "food_for_drop"},
    {"gold", "gold_for_drop"},
    {"event_token", "hints_collection_button"},
    {"hint_freezing", "hints_collection_button"},
    {"hog_booster_x6", "hints_collection_button"},
    {"hog_booster_magnet", "hints_collection_button"},
    {"heart", "heart_for_drop"},
};

constexpr NamedTarget kEventTargets[] = {
    {"eventscore", "star_for_drop"},
    {"eventfire", "fire_for_drop"},
    {"energy", "energy_for_drop"},
    {"event_token", "hints_collection_button"},
    {"hint_freezing", "hints_collection_button"},
    {"hog_booster_x6", "hints_collection_button"},
    {"hog_booster_magnet", "hints_collection_button"},
};

constexpr std::string_view kMapBoosters[] = {
    "map_booster_hog_cost_50", "map_booster_hog_score_50",   "map_booster_x5",
    "map_booster_energyx2",    "map_booster_adv_null_price",
};

constexpr std::string_view kDecorPrefix = "decor_";

template <size_t N> const NamedTarget* Find(const NamedTarget (&table)[N], std::string_view name)
{
    for (const NamedTarget& row : table)
        if (row.resource == name)
            return &row;
    return nullptr;
}

bool IsMapBooster(std::string_view name)
{
    for (std::string_view booster : kMapBoosters)
        if (booster == name)
            return true;
    return false;
}

Target WidgetTarget(const ob::gui::CWidget* widget)
{
    if (widget == nullptr)
        return {};
    return {widget->GetAbsolutePosition(false), widget->GetSize()};
}

// A missing widget is logged and gives a zero position and size, so callers need no separate
// failure path. The log format passes the length because a string view need not end in a null
// character.
Target NamedWidgetTarget(const ob::gui::CBaseWidget& window, std::string_view name)
{
    const ob::gui::WidgetPtr widget = window.FindChildRecursive(ob::ShortString(name));
    if (!widget)
    {
        // The window is expected to hold every target; the icon still flies, to the corner.
        ob::diag::CLog::Instance().Write("drops", 2, "drop target widget '%.*s' is missing",
                                         static_cast<int>(name.size()), name.data());
        return {};
    }
    return WidgetTarget(widget.get());
}

std::string_view View(const ob::ShortString& text)
{
    return text.View();
}

void LogDropped(const char* what, const ob::ShortString& name, int32_t count)
{
    ob::diag::CLog::Instance().Write("drops", 1, "%s: '%s' x %d is not credited", what, name.c_str(),
                                     static_cast<int>(count));
}

} // namespace

CDropEntry::CDropEntry(const CFundElement& element, CDropManager* manager)
{
    Assign(element, manager);
}

void CDropEntry::Assign(const CFundElement& element, CDropManager* manager)
{
    // Clearing all three first keeps at most one element in the entry when it is reused. The
    // argument must not be an element that this entry alone keeps alive, since it would be
    // destroyed here before being copied.
    m_Resource.reset();
    m_Artefact.reset();
    m_EventArtefact.reset();
    // The kind picks the branch and the cast confirms the type. When they disagree, or the kind is
    // another one, the entry stays empty: its count is 0 and crediting it does nothing.
    switch (element.GetKind())
    {
    case kFundResource:
        if (const auto* resource = dynamic_cast<const CGameResource*>(&element))
            m_Resource = std::make_shared<CGameResource>(*resource);
        break;
    case kFundArtefact:
        if (const auto* artefact = dynamic_cast<const CGameArtefact*>(&element))
            m_Artefact = std::shared_ptr<CGameArtefact>(artefact->Clone());
        break;
    case kFundEventArtefact:
        if (const auto* artefact = dynamic_cast<const CEventArtefact*>(&element))
            m_EventArtefact = std::make_shared<CEventArtefact>(*artefact);
        break;
    default:
        break;
    }
    if (manager == nullptr)
    {
        // The manager is chosen when the entry is assigned. A screen opened later does not
        // redirect an entry that is already on its way.
        if (Service<IRewardsEvent>()->GetEventScreen() != nullptr)
            manager = Service<IRewardsEvent>()->GetEventScreenDropManager();
        else if (Service<IRewardsMap>()->IsVisitShown())
            manager = Service<IRewardsMap>()->GetFriendMapDropManager();
        else
            manager = Service<IRewardsMap>()->GetCurrentMapDropManager();
    }
    m_Manager = manager;
}

const CFundElement* CDropEntry::GetElement() const
{
    if (m_Artefact)
        return m_Artefact.get();
    if (m_Resource)
        return m_Resource.get();
    return m_EventArtefact.get();
}

const ob::ShortString& CDropEntry::GetName() const
{
    // A static empty string lets the method return a reference that stays valid when there is no
    // element.
    static const ob::ShortString kEmpty;
    const CFundElement* element = GetElement();
    return element != nullptr ? element->GetName() : kEmpty;
}

const ob::ShortString& CDropEntry::GetImage() const
{
    static const ob::ShortString kEmpty;
    const CFundElement* element = GetElement();
    return element != nullptr ? element->GetImage() : kEmpty;
}

int32_t CDropEntry::GetCount() const
{
    const CFundElement* element = GetElement();
    return element != nullptr ? element->GetCount() : 0;
}

CDropManager* CDropEntry::GetManager() const
{
    // The stored pointer is only compared with the list of live managers, not dereferenced, so it
    // may outlast the manager it pointed to.
    return CDropManager::IsLive(m_Manager) ? m_Manager : nullptr;
}

// Nothing here records that the credit was given, so each call gives the element again. Callers
// must make it once per reward: on arrival, or at once when no icon can be shown.
void CDropEntry::Credit() const
{
    CFundsHolder* holder = CFundsHolder::Instance();
    auto events = Service<IRewardsEvent>();
    if (m_Resource)
    {
        const CGameResource& resource = *m_Resource;
        const std::string_view name = View(resource.GetName());
        if (name == "fire")
        {
            if (holder != nullptr)
            {
                holder->AddFire(resource.GetCount());
                // Adding resources saves nothing by itself: a landed reward is stored here.
                Service<ISaveManager>()->StoreSessionSaveId();
            }
            else
                LogDropped("no funds holder", resource.GetName(), resource.GetCount());
            return;
        }
        std::shared_ptr<IRewardsRunningEvent> event = events->GetRunningEvent();
        // Without a running event these two names do not stop here; they go on to the general
        // branch and are added to the funds holder.
        if (event && (name == "eventfire" || name == "energy"))
        {
            event->AddResource(resource);
            events->RefreshEventScreen();
            return;
        }
        // Unlike the event resources above, a score has no fallback: without a running event it is
        // logged and not added to the funds holder.
        if (name == "eventscore")
        {
            if (!event)
            {
                LogDropped("no running event", resource.GetName(), resource.GetCount());
                return;
            }
            event->AddScore(resource.GetCount());
            events->RefreshEventScreen();
            return;
        }
        // Taking a substring from position 0 is valid for a name shorter than the prefix too; it
        // simply compares unequal.
        if (name.substr(0, kDecorPrefix.size()) == kDecorPrefix)
        {
            if (!Service<IRewardsMap>()->GrantDecor(name))
                LogDropped("no such decor", resource.GetName(), resource.GetCount());
            return;
        }
        if (holder != nullptr)
        {
            // Any resource not handled above ends here, and the session is stored right after it
            // is added, as for fire.
            holder->AddResource(resource);
            Service<ISaveManager>()->StoreSessionSaveId();
        }
        else
            LogDropped("no funds holder", resource.GetName(), resource.GetCount());
        return;
    }
    if (m_Artefact)
    {
        const CGameArtefact& artefact = *m_Artefact;
        // Quest conditions get the artefact first. If one takes it, the artefact is not added to
        // the funds as well, or it would count twice.
        if (Service<IRewardsMap>()->AddQuestConditionProgress(View(artefact.GetName()),
                                                                  artefact.GetCount()))
        {
            if (holder != nullptr && holder->GetCollections().IsCollection(artefact))
            {
                holder->GetCollections().RemoveArtefact(artefact);
                // This path does not go through AddArtefact, so the change to the collections is
                // announced here.
                holder->GetFundsChanged().Emit();
            }
            return;
        }
        if (holder != nullptr)
            holder->AddArtefact(artefact);
        else
            LogDropped("no funds holder", artefact.GetName(), artefact.GetCount());
        return;
    }
    if (m_EventArtefact)
    {
        if (std::shared_ptr<IRewardsRunningEvent> event = events->GetRunningEvent())
            event->AddArtefact(*m_EventArtefact);
        else
            LogDropped("no running event", m_EventArtefact->GetName(), m_EventArtefact->GetCount());
    }
}

std::pair<FloatVector, FloatVector> CDropEntry::FindTarget() const
{
    CDropManager* manager = GetManager();
    const ob::gui::CBaseWidget* window = manager != nullptr ? manager->GetWindow() : nullptr;
    // Returning on a null window matters for the comparisons below too: a screen that is not open
    // could otherwise match as null against null.
    if (window == nullptr)
        return {};
    auto map = Service<IRewardsMap>();
    // Windows are compared by address, so the screen that shows the drop decides which names are
    // valid. The same resource can lead to different widgets on the map and on the event screen.
    if (window == map->GetMapWindow() || window == map->GetFriendMapScreen())
    {
        if (m_Resource)
        {
            const std::string_view name = View(m_Resource->GetName());
            if (const NamedTarget* row = Find(kMapTargets, name))
                return NamedWidgetTarget(*window, row->widget);
            if (IsMapBooster(name))
            {
                std::optional<FloatVector> at = map->GetMapBoosterTargetPosition(name);
                if (!at)
                    return {};
                return {*at, kMapBoosterTargetSize};
            }
            if (name.substr(0, kDecorPrefix.size()) == kDecorPrefix)
            {
                // The two halves come from different widgets: the icon lands on the decor slot but
                // ends at the size of the collection button.
                const ob::gui::WidgetPtr slot = map->GetDecorDropSlot();
                if (!slot)
                    return {};
                return {slot->GetAbsolutePosition(false),
                        NamedWidgetTarget(*window, "collection_button").second};
            }
            return {};
        }
        if (m_Artefact)
        {
            // A quest widget that spends this artefact takes precedence over the collection
            // buttons, in line with Credit, which also offers the artefact to quests first.
            if (ob::gui::WidgetPtr quest = map->FindQuestWidgetSpendingArtefact(View(m_Artefact->GetName())))
                return WidgetTarget(quest.get());
            return NamedWidgetTarget(*window, m_Artefact->IsHintCollectionItem() ? "hints_collection_button"
                                                                                 : "collection_button");
        }
        // An event artefact has no target on the map screens, so it gets the zero pair.
        return {};
    }
    if (window == Service<IRewardsEvent>()->GetEventScreen())
    {
        // A resource absent from the event table falls through the artefact checks, which do not
        // match it, and ends with the zero pair.
        if (m_Resource)
            if (const NamedTarget* row = Find(kEventTargets, View(m_Resource->GetName())))
                return NamedWidgetTarget(*window, row->widget);
        if (m_Artefact)
            return NamedWidgetTarget(*window, m_Artefact->IsHintCollectionItem() ? "hints_collection_button"
                                                                                 : "collection_button");
        if (m_EventArtefact)
            return NamedWidgetTarget(*window, "collection_button");
        return {};
    }
    return {};
}

FloatVector CDropEntry::GetTargetPosition() const
{
    // Position and size each run the whole search again. They reflect the widgets at the moment of
    // the call, and a missing widget is logged for each of them.
    return FindTarget().first;
}

FloatVector CDropEntry::GetTargetSize() const
{
    return FindTarget().second;
}

} // namespace game
