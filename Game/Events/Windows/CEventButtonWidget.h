#pragma once
// game::CEventButtonWidget: the running event's button in a services list ("event_info_button"). Its
// art follows the event: the button template's image with "_" and the event id appended. Every frame
// it shows the time left until the event ends in its label "event_time". Main thread only.

#include "engine/gui/CButtonWidget.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ob::gui
{
class CLabelWidget;
}

namespace game
{

class CEventButtonWidget : public ob::gui::CButtonWidget
{
public:
    static constexpr const char* kTemplate = "event_info_button";

    explicit CEventButtonWidget(const char* eventId);
    ~CEventButtonWidget() override;

    // Reads the button through a private library holding only a copy of the element's button template
    // (its image renamed for the event) and the label template "font_number_timer"; the templates it
    // is given stay unchanged.
    void ReadTemplate(const ob::core::CSettingsGroup& element,
                      const ob::core::CSettingsGroup& templates) override;
    // The button's update, then the events schedule's event-end countdown in "event_time".
    void Update() override;

    const std::string& GetEventId() const { return m_EventId; }
    // The image the button template was given for the event.
    const std::string& GetImageName() const { return m_ImageName; }
    ob::gui::CLabelWidget* GetTimerLabel() const { return m_TimerLabel; }
    // Where the time left comes from, in milliseconds (tests); empty: the events schedule's.
    void SetCountdownSource(std::function<int64_t()> remainingMs) { m_Remaining = std::move(remainingMs); }

private:
    std::string m_EventId;
    std::string m_ImageName;
    ob::gui::CLabelWidget* m_TimerLabel = nullptr; // a child of this button
    std::function<int64_t()> m_Remaining;
};

// The services lists' event button: the widget for the event id with the template applied.
ob::gui::WidgetPtr MakeEventButton(const std::string& eventId);

} // namespace game
