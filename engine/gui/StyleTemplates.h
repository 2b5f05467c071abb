#pragma once
// Style templates: a widget element selects its look from the direct children of "GUITemplates"
// by an attribute that holds the style's id. For every kind but the clip button the attribute has
// the style tag's name ("label_template"); the clip button's is "template".

#include "engine/core/CSettingsGroup.h"

#include <string_view>

namespace ob::gui
{

// The first direct child of templates tagged kind + "_template" whose "id" equals the element's
// selecting attribute (attribute empty: the tag's name). An absent attribute counts as the empty
// id and matches a style whose "id" is present and empty. Without a match: the process-wide empty
// group, which reads as an element without attributes.
const core::CSettingsGroup& FindStyleTemplate(const core::CSettingsGroup& templates, std::string_view kind,
                                              const core::CSettingsGroup& element,
                                              std::string_view attribute = {});

} // namespace ob::gui
