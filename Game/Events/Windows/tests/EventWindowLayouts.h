#pragma once
// The pieces of the event window tests' layouts: one button and one label template, and the
// widgets made from them.

#include <string>

namespace event_windows_test
{

inline constexpr char kTemplates[] =
    R"(<?xml version="1.0"?><GUITemplates><button_template id="b" label_template="l"/>
    <label_template id="l"/></GUITemplates>)";

inline std::string Label(const char* id, const char* text = "")
{
    return std::string("<label_widget id=\"") + id + "\" text=\"" + text + "\"/>";
}

inline std::string Button(const char* id)
{
    return std::string("<button_widget id=\"") + id + "\" button_template=\"b\" width=\"40\" height=\"20\"/>";
}

} // namespace event_windows_test
