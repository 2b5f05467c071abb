#pragma once
// Shared pieces of the GUI template tests: documents read into settings trees.

#include "engine/core/CSettingsGroup.h"
#include "engine/gui/WidgetTypeRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace gui_test
{

// A document read into its own root; Element() is its top element.
class Document
{
public:
    explicit Document(const std::string& xml)
    {
        const std::string text = "<?xml version=\"1.0\"?>" + xml;
        m_Ok = m_Root.ReadXml(text.data(), text.size());
        EXPECT_TRUE(m_Ok) << xml;
    }
    const ob::core::CSettingsGroup& Element() const
    {
        const ob::core::CSettingsGroup* first = m_Root.GetFirstChild();
        return first ? *first : ob::core::CSettingsGroup::s_Empty;
    }

private:
    ob::core::CSettingsGroup m_Root;
    bool m_Ok = false;
};

// The engine's built-in types (registering twice changes nothing).
inline void EnsureWidgetTypes()
{
    ob::gui::RegisterWidgetTypes();
}

} // namespace gui_test
