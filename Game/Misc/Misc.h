// Free functions many game windows share: clip length and pixel-exact hit tests, a capsule test,
// clock and countdown texts, queries of the game configuration, the start-up splash clip's language,
// the UTC time conversion and small string functions.
#pragma once

#include "engine/ObString.h"
#include "engine/WChar.h"
#include "engine/graphics/Vectors.h"

#include <cstdint>
#include <ctime>
#include <vector>

namespace ob::core
{
class CSettingsGroup;
}
namespace ob::graphics
{
class CImage;
}
namespace ob::misc::anim
{
class CClip;
}

namespace game
{

// The time of the last keypoint of the longest root object that plays once (repeat mode 0); -1 when
// the clip has none.
int32_t GetClipLength(const ob::misc::anim::CClip& clip);
// Pixel-exact: a nested clip or image object under the point (in the clip's coordinates) whose pixel
// there is opaque, by its alpha mask when it has one. A clip scaled to 0.1 or less is never hit.
bool IsClipHit(const ob::misc::anim::CClip& clip, const ob::misc::FloatVector& point);
// The same test for a point of the screen the clip is drawn on: the point is taken into the clip's
// own coordinates per axis, (p - (position - scale / 2)) / (scale / default scale).
bool IsPlacedClipHit(const ob::misc::anim::CClip& clip, const ob::misc::FloatVector& point);
// The point in the handle's coordinates, scaled to the texture when the handle is drawn at another
// size; decided by the alpha mask, else the pixel's alpha.
bool IsImagePixelHit(const ob::graphics::CImage& image, const ob::misc::FloatVector& point);
// Within radius of the segment from (x0, y) to (x1, y): a capsule around it.
bool IsNearHorizontalSegment(float x0, float x1, float y, const ob::misc::FloatVector& point, float radius);

// "hh:mm:ss".
ob::WString FormatHms(int32_t seconds);
// "dd<days> hh<hours>" with the strings table's unit texts 1107 and 1108 (fetched once), or
// FormatHms below one day.
ob::WString FormatDaysHours(int64_t seconds);
ob::WString FormatDaysHours(int64_t seconds, const ob::WString& daysUnit, const ob::WString& hoursUnit);

// The game configuration's "settings" group: "profile_id", "debug", "log". The forms with a root
// read that tree instead of the engine's configuration.
bool IsNotPhoneProfile();
bool IsNotPhoneProfile(const ob::core::CSettingsGroup* root);
// The name with "_phone" appended on the phone profile; kept (and logged) when there is no room.
ob::ShortString AddPhoneSuffix(const ob::ShortString& name);
ob::ShortString AddPhoneSuffix(const ob::ShortString& name, bool phone);
bool IsDebugDisabled();
bool IsDebugDisabled(const ob::core::CSettingsGroup* root);
bool IsLogEnabled();
bool IsLogEnabled(const ob::core::CSettingsGroup* root);

// Seconds since 1970 of a broken-down UTC time, whatever the local zone; -1 when it cannot be
// represented.
int64_t MakeTimeUtc(const std::tm& utc);

// A configuration attribute read as a whole decimal number: absent or empty reads 0; any other text
// that is not one reads 0 and answers false, for the caller to report as its file's rules say.
bool ReadWholeInt(const ob::core::CSettingsGroup& element, const char* key, int32_t& value);

ob::WString ReplaceFirst(ob::WString text, ob::WString what, ob::WString with);
// The first maximum characters and "..." when the text is longer.
ob::WString TruncateWithEllipsis(const ob::WString& text, size_t maximum);

// "en", "ru", "de", "fr".
std::vector<ob::ShortString> GetSupportedLanguages();
// The user's interface language (ISO 639, lower case) when it is supported, else empty.
ob::ShortString GetSupportedUiLanguage();
// "clip_splash", with "_" and the language for a supported language other than English.
ob::ShortString GetSplashClipName();

} // namespace game
