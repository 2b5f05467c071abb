#include "engine/gui/TemplateValues.h"

#include "engine/diag/CLog.h"
#include "engine/gui/CBaseWidget.h"

#include <boost/lexical_cast.hpp>

#include <cmath>

namespace ob::gui
{

namespace
{

template <typename T> T Convert(std::string_view attribute, const std::string& text)
{
    if (text.empty())
        return T{};
    try
    {
        return boost::lexical_cast<T>(text);
    }
    catch (const boost::bad_lexical_cast&)
    {
        throw CTemplateValueError(std::string(attribute), text);
    }
}

template <typename T>
bool ReadPresent(const core::CSettingsGroup& element, const char* key, T& out,
                 T (*convert)(std::string_view, const std::string&))
{
    const core::SettingsAttribute* attribute = element.FindAttribute(ShortString(key));
    if (!attribute)
        return false;
    out = convert(key, attribute->Value());
    return true;
}

} // namespace

CTemplateValueError::CTemplateValueError(std::string attribute, std::string text)
    : std::runtime_error("template attribute '" + attribute + "' is not a number: '" + text + "'"),
      m_Attribute(std::move(attribute)), m_Text(std::move(text))
{
}

int32_t TemplateInt(std::string_view attribute, const std::string& text)
{
    return Convert<int32_t>(attribute, text);
}

uint32_t TemplateUInt(std::string_view attribute, const std::string& text)
{
    // lexical_cast wraps a negative text into the unsigned range; a sign is no unsigned number.
    if (!text.empty() && text[0] == '-')
        throw CTemplateValueError(std::string(attribute), text);
    return Convert<uint32_t>(attribute, text);
}

float TemplateFloat(std::string_view attribute, const std::string& text)
{
    // "nan", "inf" and numbers beyond the float range convert, but no layout can use them.
    const float value = Convert<float>(attribute, text);
    if (!std::isfinite(value))
        throw CTemplateValueError(std::string(attribute), text);
    return value;
}

bool ReadTemplateInt(const core::CSettingsGroup& element, const char* key, int32_t& out)
{
    return ReadPresent<int32_t>(element, key, out, &TemplateInt);
}

bool ReadTemplateUInt(const core::CSettingsGroup& element, const char* key, uint32_t& out)
{
    return ReadPresent<uint32_t>(element, key, out, &TemplateUInt);
}

bool ReadTemplateFloat(const core::CSettingsGroup& element, const char* key, float& out)
{
    return ReadPresent<float>(element, key, out, &TemplateFloat);
}

std::string_view CutTemplateName(std::string_view text)
{
    if (text.size() <= kTemplateNameBytes)
        return text;
    size_t cut = kTemplateNameBytes;
    // The first byte dropped must start a character; step back over a sequence it continues.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

void LogTemplateValueError(std::string_view templateId, const CTemplateValueError& error)
{
    const std::string id(templateId);
    diag::CLog::Instance().Write("res", 3, "Template '%s': attribute '%s' is not a number: '%s'", id.c_str(),
                                 error.Attribute().c_str(), error.Text().c_str());
}

bool ReadTemplateGuarded(CBaseWidget& widget, const core::CSettingsGroup& element,
                         const core::CSettingsGroup& templates)
{
    try
    {
        widget.ReadTemplate(element, templates);
        return true;
    }
    catch (const CTemplateValueError& error)
    {
        LogTemplateValueError(element.GetAttributeValue(ShortString("id")), error);
        return false;
    }
}

} // namespace ob::gui
