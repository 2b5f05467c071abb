/*
 * Small stateless helpers for the event windows: some read or rewrite widget text, others ask the
 * active schedule about its front entry or its client. A missing widget or schedule yields an
 * empty text, false or null, so callers need no checks beforehand.
 */
#include "Game/Events/Windows/EventWindowParts.h"

#include "Game/Economy/CFundElement.h"
#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Events/Running/CGameEvent.h"
#include "Game/Services/EventStates.h"
#include "Game/Services/ServiceRegistry.h"
#include "Game/State/Classes/CEventState.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/gui/CLabelWidget.h"

#include <string_view>

namespace game
{

bool IsDecorResource(const CGameResource& resource)
{
    return std::string_view(resource.GetName().c_str()).starts_with("decor_");
}

ob::WString PartText(const ob::gui::CBaseWidget& root, const char* name)
{
    const auto* label = dynamic_cast<const ob::gui::CLabelWidget*>(FindChildWidget(root, name));
    return label != nullptr ? label->GetText() : ob::WString();
}

ob::WString ReplaceAll(ob::WString text, ob::WStringView what, const ob::WString& with)
{
    // An empty pattern matches at every position, so the loop below would never end.
    if (what.empty())
        return text;
    // The search resumes after the inserted text. Replacing "a" with "ab" in "aa" goes to "aba",
    // continues at 2 and ends as "abab"; resuming at the match itself would find the new "a" again
    // for ever.
    for (size_t at = text.find(what); at != ob::WString::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

bool FrontEntryHasPlace()
{
    const CEventsSchedule* schedule = CEventsSchedule::Active();
    if (schedule == nullptr || schedule->GetEntries().empty())
        return false;
    const CEventState* state =
        Service<IEventStates>()->GetEventState(schedule->GetEntries().front().m_ScheduleId);
    return state != nullptr && state->m_Has.Get();
}

CEventClient* ScheduleEventClient()
{
    const CEventsSchedule* schedule = CEventsSchedule::Active();
    return schedule != nullptr ? &schedule->GetEventClient() : nullptr;
}

} // namespace game
