#include "engine/gui/StyleTemplates.h"

#include <string>

namespace ob::gui
{

const core::CSettingsGroup& FindStyleTemplate(const core::CSettingsGroup& templates, std::string_view kind,
                                              const core::CSettingsGroup& element, std::string_view attribute)
{
    std::string tag(kind);
    tag += "_template";
    const ShortString selector(attribute.empty() ? std::string_view(tag) : attribute);
    const std::string& id = element.GetAttributeValue(selector);
    const ShortString idKey("id");
    for (const core::SettingsGroupPtr& child : templates.GetChildren())
    {
        if (child->GetName().View() != tag)
            continue;
        const core::SettingsAttribute* childId = child->FindAttribute(idKey);
        if (childId != nullptr && childId->Value() == id)
            return *child;
    }
    return core::CSettingsGroup::s_Empty;
}

} // namespace ob::gui
