/*
 * Gives an event its own button picture and keeps a label on it counting down. MakeEventButton
 * creates the widget with the event id and applies the shared template; ReadTemplate needs that id
 * for the image name and finds the label that Update then writes on every call. While there is no
 * label, Update does only the work of the base button.
 */
#include "Game/Events/Windows/CEventButtonWidget.h"

#include "Game/Events/Running/CEventsSchedule.h"
#include "Game/Misc/Misc.h"
#include "Game/Windows/Common/WidgetHelpers.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "engine/gui/CLabelWidget.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"

#include <boost/make_shared.hpp>

namespace game
{

namespace
{

// A copy of the library's direct child `kind` whose "id" is `id`; an empty group when there is none.
ob::core::SettingsGroupPtr CopyStyle(const ob::core::CSettingsGroup& templates, const char* kind,
                                     const std::string& id)
{
    auto copy = boost::make_shared<ob::core::CSettingsGroup>(ob::ShortString());
    // A clone lets the caller change the image without touching the shared templates. The result
    // is never null, so ReadTemplate uses it unchecked.
    if (const ob::core::CSettingsGroup* style =
            templates.FindGroupWithAttribute(ob::ShortString(kind), ob::ShortString("id"), id))
        style->Clone(*copy);
    return copy;
}

} // namespace

CEventButtonWidget::CEventButtonWidget(const char* eventId)
    : ob::gui::CButtonWidget(ob::graphics::CImage(), ob::gui::WidgetPtr(), ob::ShortString(kTemplate), 0, 0u),
      m_EventId(eventId != nullptr ? eventId : "")
{
}

CEventButtonWidget::~CEventButtonWidget() = default;

void CEventButtonWidget::ReadTemplate(const ob::core::CSettingsGroup& element,
                                      const ob::core::CSettingsGroup& templates)
{
    const std::string style = element.GetAttributeString(ob::ShortString("button_template"));
    ob::core::CSettingsGroup library;
    const ob::core::SettingsGroupPtr button = CopyStyle(templates, "button_template", style);
    const ob::core::SettingsGroupPtr label = CopyStyle(templates, "label_template", "font_number_timer");
    m_ImageName = button->GetAttributeString(ob::ShortString("image")) + "_" + m_EventId;
    // The rename has to come before the base reads the library: image "btn" and event "harvest"
    // make it look for "btn_harvest".
    button->SetAttribute(ob::ShortString("image"), m_ImageName);
    library.AddGroup(ob::ShortString(), button);
    library.AddGroup(ob::ShortString(), label);
    ob::gui::CButtonWidget::ReadTemplate(element, library);
    // Searched for after the base has read the template; the pointer is null when the child is
    // absent or of another kind.
    m_TimerLabel = dynamic_cast<ob::gui::CLabelWidget*>(FindChildWidget(*this, "event_time"));
}

void CEventButtonWidget::Update()
{
    ob::gui::CButtonWidget::Update();
    // Without the label there is nothing to show the time in.
    if (m_TimerLabel == nullptr)
        return;
    // Stays 0 when there is neither a countdown source nor an active schedule.
    int64_t remainingMs = 0;
    if (m_Remaining)
        remainingMs = m_Remaining();
    else if (const CEventsSchedule* schedule = CEventsSchedule::Active())
        remainingMs = schedule->GetEventEndCountdown().GetRemaining();
    // Integer division drops the part of a second: 3599999 ms count as 3599 seconds.
    m_TimerLabel->SetText(FormatDaysHours(remainingMs / 1000));
}

ob::gui::WidgetPtr MakeEventButton(const std::string& eventId)
{
    auto button = ob::misc::MakeRef<CEventButtonWidget>(eventId.c_str());
    if (ob::res::CResourceManager* manager = ob::res::CResourceManager::Instance())
        manager->LoadAsset(ob::ShortString(CEventButtonWidget::kTemplate));
    ob::res::CGuiFactory* factory = ob::res::CGuiFactory::Instance();
    if (factory == nullptr ||
        !factory->ApplyTemplate(ob::ShortString(CEventButtonWidget::kTemplate), button.get()))
        ob::diag::CLog::Instance().Write("game", 3, "Event button: template '%s' is missing or does not read",
                                         CEventButtonWidget::kTemplate);
    // Returned even when the template could not be applied; only the log tells the difference.
    return button;
}

} // namespace game
