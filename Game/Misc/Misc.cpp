/*
 * Answers small questions for the game's windows: how long a clip plays, whether a point hits
 * drawn pixels, how a duration reads, and what the configuration and the interface language
 * select. The hit tests bring a point into the clip's or texture's own coordinates and leave the
 * pixel decision to the engine. Each configuration query without a root passes the engine's tree
 * to its twin with one, which falls back to a default when the group or attribute is missing.
 * Between calls only the two unit texts and a flag that limits a log message to one are kept.
 */
#include "Game/Misc/Misc.h"

#include "engine/WideFormat.h"
#include "engine/core/CGameConfig.h"
#include "engine/core/CSettingsGroup.h"
#include "engine/diag/CLog.h"
#include "engine/graphics/CAlphamasksFactory.h"
#include "engine/graphics/CImage.h"
#include "engine/graphics/CTexture.h"
#include "engine/misc/anim/CClip.h"
#include "engine/misc/anim/CClipObject.h"
#include "engine/res/CStringsFactory.h"
#include "os/calendar.h"
#include "os/locale.h"

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cstdlib>

namespace game
{

namespace
{

constexpr int32_t kDaysUnitString = 1107;
constexpr int32_t kHoursUnitString = 1108;

// Null for a missing tree as well as a missing group, so callers need a single check.
const ob::core::CSettingsGroup* Settings(const ob::core::CSettingsGroup* root)
{
    return root != nullptr ? root->FindGroup(ob::ShortString("settings")) : nullptr;
}

// Borrowed: the configuration object keeps ownership of the tree.
const ob::core::CSettingsGroup* ConfigurationRoot()
{
    return ob::core::CGameConfig::Instance().m_Settings.get();
}

// Without a strings table the unit is empty, and a countdown then shows bare numbers.
ob::WString UnitText(int32_t number)
{
    ob::res::CStringsFactory* strings = ob::res::CStringsFactory::Instance();
    return strings != nullptr ? ob::WString(strings->GetString(number)) : ob::WString();
}

} // namespace

int32_t GetClipLength(const ob::misc::anim::CClip& clip)
{
    int32_t result = -1;
    for (const ob::misc::anim::CClipObject* object : clip.Objects())
    {
        if (object->GetRepeatMode() != 0)
            continue;
        const auto& keys = object->GetKeys();
        // An object without keypoints counts as 0, which still beats the -1 meaning that nothing
        // plays once. Only the last keypoint is read, so the keys have to be in time order.
        result = std::max(result, keys.empty() ? 0 : keys.back().m_Time);
    }
    return result;
}

bool IsClipHit(const ob::misc::anim::CClip& clip, const ob::misc::FloatVector& point)
{
    // The clip's own walk: scale cut, nested clips through rotation and scale, image pixels by mask
    // or alpha.
    return clip.HitTest(point);
}

bool IsPlacedClipHit(const ob::misc::anim::CClip& clip, const ob::misc::FloatVector& point)
{
    const ob::misc::FloatVector scale = clip.m_Size;
    // A clip with no extent covers no point, and fx or fy would be 0 as a divisor below.
    if (scale.x == 0.0f || scale.y == 0.0f)
        return false;
    // Example: a clip 100 wide by default, drawn 50 wide around x 200, has fx 0.5 and its left
    // edge at 175; a point at 190 becomes (190 - 175) / 0.5 = 30. A default size of 0 gives factor
    // 1 instead of a division by zero.
    const float fx = clip.m_Rect.w != 0.0f ? scale.x / clip.m_Rect.w : 1.0f;
    const float fy = clip.m_Rect.h != 0.0f ? scale.y / clip.m_Rect.h : 1.0f;
    const ob::misc::FloatVector local{(point.x - (clip.m_Position.x - scale.x * 0.5f)) / fx,
                                      (point.y - (clip.m_Position.y - scale.y * 0.5f)) / fy};
    return IsClipHit(clip, local);
}

bool IsImagePixelHit(const ob::graphics::CImage& image, const ob::misc::FloatVector& point)
{
    const std::shared_ptr<ob::graphics::CTexture>& texture = image.Resource();
    if (!texture)
        return false;
    const float textureWidth = static_cast<float>(texture->GetWidth());
    const float textureHeight = static_cast<float>(texture->GetHeight());
    const float handleWidth = image.m_DestRect.width;
    const float handleHeight = image.m_DestRect.height;
    ob::misc::FloatVector pixel = point;
    // A texture 200 wide drawn 100 wide turns x 30 into 60. A zero handle size cannot be divided
    // by, so the point is then used as it is.
    if ((handleWidth != textureWidth || handleHeight != textureHeight) && handleWidth != 0.0f &&
        handleHeight != 0.0f)
        pixel = {point.x * textureWidth / handleWidth, point.y * textureHeight / handleHeight};
    return ob::graphics::ImagePixelHit(*texture, image.CurrentFrame(), static_cast<int32_t>(pixel.x),
                                       static_cast<int32_t>(pixel.y));
}

// Tests the strip above and below the segment first, then a circle around each end. The strip
// needs x0 <= x1. Distances are compared squared, which spares the roots, and the border counts:
// with x1 10 and radius 2, a point level with the segment at x 12 gives 4 >= 4.
bool IsNearHorizontalSegment(float x0, float x1, float y, const ob::misc::FloatVector& point, float radius)
{
    const float dy = y - point.y;
    if (x0 <= point.x && point.x <= x1 && std::abs(dy) <= radius)
        return true;
    const float r2 = radius * radius;
    const float d0 = x0 - point.x;
    if (r2 >= d0 * d0 + dy * dy)
        return true;
    const float d1 = x1 - point.x;
    return r2 >= d1 * d1 + dy * dy;
}

ob::WString FormatHms(int32_t seconds)
{
    ob::WChar buffer[64];
    // The format sets a minimum of two digits, not a maximum, so 360000 seconds read "100:00:00".
    ob::WideSprintf(buffer, 64, u"%2.2d:%2.2d:%2.2d", seconds / 3600, seconds % 3600 / 60,
                    seconds % 3600 % 60);
    return buffer;
}

ob::WString FormatDaysHours(int64_t seconds)
{
    // Both units are fetched on the first call and kept for the rest of the run, so the strings
    // table must be loaded by then; a later change of language does not reach them.
    static const ob::WString days = UnitText(kDaysUnitString);
    static const ob::WString hours = UnitText(kHoursUnitString);
    return FormatDaysHours(seconds, days, hours);
}

ob::WString FormatDaysHours(int64_t seconds, const ob::WString& daysUnit, const ob::WString& hoursUnit)
{
    const int64_t days = seconds / 86400;
    // With no full day the value lies within 86399 of zero, so narrowing to 32 bits loses nothing.
    if (days == 0)
        return FormatHms(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(seconds))));
    // Minutes and seconds are dropped, not rounded: a day and 7199 seconds still show 1 hour.
    const int64_t hours = (seconds - days * 86400) / 3600;
    ob::WChar buffer[128];
    ob::WideSprintf(buffer, 128, u"%2.2d%s %2.2d%s", static_cast<int32_t>(days), daysUnit,
                    static_cast<int32_t>(hours), hoursUnit);
    return buffer;
}

bool IsNotPhoneProfile(const ob::core::CSettingsGroup* root)
{
    const ob::core::CSettingsGroup* settings = Settings(root);
    // A missing group or attribute counts as not a phone; only the exact text "iphone" makes it
    // one.
    return settings == nullptr || settings->GetAttributeValue(ob::ShortString("profile_id")) != "iphone";
}

bool IsNotPhoneProfile()
{
    return IsNotPhoneProfile(ConfigurationRoot());
}

ob::ShortString AddPhoneSuffix(const ob::ShortString& name, bool phone)
{
    static constexpr char kSuffix[] = "_phone";
    if (!phone)
        return name;
    // sizeof counts the terminator, so the suffix adds 7 - 1 = 6 characters. A name that would
    // overflow is returned whole rather than with a cut suffix.
    if (name.Length() + sizeof kSuffix - 1 > ob::ShortString::kCapacity - 1)
    {
        ob::diag::ShowMessage(1, "Misc", "No room for the phone suffix on '%s'", name.c_str());
        return name;
    }
    return name + kSuffix;
}

ob::ShortString AddPhoneSuffix(const ob::ShortString& name)
{
    return AddPhoneSuffix(name, !IsNotPhoneProfile());
}

// Debugging is on only for a whole, nonzero decimal number; a missing, empty, malformed or zero
// value keeps it off.
bool IsDebugDisabled(const ob::core::CSettingsGroup* root)
{
    const ob::core::CSettingsGroup* settings = Settings(root);
    const ob::core::SettingsAttribute* attribute =
        settings != nullptr ? settings->FindAttribute(ob::ShortString("debug")) : nullptr;
    if (attribute == nullptr || attribute->Value().empty())
        return true;
    const std::string& text = attribute->Value();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise be taken for this one.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Refuses text without digits, text with something after the number such as "1x", and values
    // out of range.
    if (end == text.c_str() || *end != '\0' || errno != 0)
    {
        // One message per run, whichever tree is asked about, since this query may be repeated
        // often.
        static bool logged = false;
        if (!logged)
        {
            logged = true;
            ob::diag::ShowMessage(1, "Misc", "settings/debug '%s' is no number: debugging stays off",
                                  text.c_str());
        }
        return true;
    }
    return value == 0;
}

bool IsDebugDisabled()
{
    return IsDebugDisabled(ConfigurationRoot());
}

bool IsLogEnabled(const ob::core::CSettingsGroup* root)
{
    const ob::core::CSettingsGroup* settings = Settings(root);
    return settings != nullptr && settings->GetAttributeValue(ob::ShortString("log")) == "true";
}

bool IsLogEnabled()
{
    return IsLogEnabled(ConfigurationRoot());
}

int64_t MakeTimeUtc(const std::tm& utc)
{
    int64_t seconds = -1;
    return os::UtcCalendarSeconds(utc, seconds) ? seconds : -1;
}

// The parameters are copies, so the caller's text stays unchanged and the result has to be used.
ob::WString ReplaceFirst(ob::WString text, ob::WString what, ob::WString with)
{
    const size_t at = text.find(what);
    if (at != ob::WString::npos)
        text.replace(at, what.size(), with);
    return text;
}

ob::WString TruncateWithEllipsis(const ob::WString& text, size_t maximum)
{
    // The limit does not count the dots: a text cut at 3 comes back 6 long.
    if (maximum < text.size())
        return text.substr(0, maximum) + u"...";
    return text;
}

std::vector<ob::ShortString> GetSupportedLanguages()
{
    std::vector<ob::ShortString> languages;
    for (const char* code : {"en", "ru", "de", "fr"})
    {
        languages.emplace_back(code);
        // GetSupportedUiLanguage compares with lower-case text, so a code added here in capitals
        // would still match.
        languages.back().MakeLower();
    }
    return languages;
}

ob::ShortString GetSupportedUiLanguage()
{
    ob::ShortString language(os::UiLanguageCode().c_str());
    language.MakeLower();
    for (const ob::ShortString& supported : GetSupportedLanguages())
    {
        if (language == supported)
            return language;
    }
    return ob::ShortString();
}

ob::ShortString GetSplashClipName()
{
    const ob::ShortString language = GetSupportedUiLanguage();
    ob::ShortString name("clip_splash");
    // Empty means the interface language is not supported; such users get the English clip, which
    // has no suffix.
    if (language.Empty() || language == "en")
        return name;
    return name + "_" + language.c_str();
}

bool ReadWholeInt(const ob::core::CSettingsGroup& element, const char* key, int32_t& value)
{
    // Cleared first, so every early return leaves 0.
    value = 0;
    const ob::core::SettingsAttribute* attribute = element.FindAttribute(ob::ShortString(key));
    if (attribute == nullptr || attribute->Value().empty())
        return true;
    const std::string& text = attribute->Value();
    int32_t read = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    // from_chars stops at the first character that does not fit, so "12px" reads 12 without an
    // error; only the end check refuses it. The number goes through a local so that the 12 does
    // not reach the caller.
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    value = read;
    return true;
}

} // namespace game
