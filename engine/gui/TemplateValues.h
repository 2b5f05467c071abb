#pragma once
// How GUI template readers turn attribute texts into values. Templates come from downloadable
// packages, so a bad value must never end the program:
//
// - Numbers convert from the whole text with boost::lexical_cast; an empty text is 0. A text that is
//   not a number as a whole, or not a finite one ("nan", "inf", "1e39"), throws CTemplateValueError,
//   carrying the attribute and its text.
// - That error is caught only where a template is applied (LoadTemplate, the GUI factory's
//   ApplyTemplate and CollectDependencies, and ReadTemplateGuarded for every other caller of
//   ReadTemplate). The catch point logs one line through LogTemplateValueError (channel "res",
//   level 3: the template id, the attribute and the text), keeps the fields read so far and
//   reports failure. Readers themselves never catch it.
// - Names and ids hold at most 87 bytes, cut at a UTF-8 character boundary.

#include "engine/ObString.h"
#include "engine/core/CSettingsGroup.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ob::gui
{

class CBaseWidget;

class CTemplateValueError : public std::runtime_error
{
public:
    CTemplateValueError(std::string attribute, std::string text);
    const std::string& Attribute() const { return m_Attribute; }
    const std::string& Text() const { return m_Text; }

private:
    std::string m_Attribute;
    std::string m_Text;
};

// The whole text as a number, "" as 0; anything else throws CTemplateValueError naming attribute.
// Unsigned values take no sign ("-1" is not read as 4294967295).
int32_t TemplateInt(std::string_view attribute, const std::string& text);
uint32_t TemplateUInt(std::string_view attribute, const std::string& text);
float TemplateFloat(std::string_view attribute, const std::string& text);

// Present attributes only: out is converted and stored and the answer is true; an absent attribute
// leaves out unchanged and answers false.
bool ReadTemplateInt(const core::CSettingsGroup& element, const char* key, int32_t& out);
bool ReadTemplateUInt(const core::CSettingsGroup& element, const char* key, uint32_t& out);
bool ReadTemplateFloat(const core::CSettingsGroup& element, const char* key, float& out);

// At most 87 bytes of text, never ending inside a UTF-8 sequence.
std::string_view CutTemplateName(std::string_view text);
constexpr size_t kTemplateNameBytes = 87;

// The catch points' log line: "Template '<id>': attribute '<attribute>' is not a number: '<text>'".
void LogTemplateValueError(std::string_view templateId, const CTemplateValueError& error);

// ReadTemplate for callers that are not one of the factory's catch points: false (after the log
// line, with the element's "id" as the template id) when a value does not convert; the widget keeps
// what was read before it.
bool ReadTemplateGuarded(CBaseWidget& widget, const core::CSettingsGroup& element,
                         const core::CSettingsGroup& templates);

} // namespace ob::gui
