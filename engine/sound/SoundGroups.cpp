/*
 * Translates between sound group names and their uint8_t ids. Both lookups load the custom groups
 * on first use, try the built-in names first and fall back to group 0 with a log line. The loaded
 * groups live in one shared holder without a lock, so loading and resetting must not overlap a
 * lookup.
 */
#include "engine/sound/SoundGroups.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/fs/CPath.h"
#include "engine/res/CSoundAssetDesc.h"
#include "engine/sound/SoundLog.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace ob::sound
{

namespace
{

// The index is the group id, so the order must not change.
const ob::ShortString kBuiltInNames[4] = {ob::ShortString("other"), ob::ShortString("sound"),
                                          ob::ShortString("music"), ob::ShortString("voice")};

struct CustomGroup
{
    std::string m_Name;
    // Kept as written, because GetSoundGroupName compares text: a group with "04" has id 4 when
    // found by name but is not found by number, as "04" differs from "4".
    std::string m_NumericText;
    uint8_t m_Id = 0;
};

struct CustomGroups
{
    // Set once a read was tried, whether or not it found groups.
    bool m_Loaded = false;
    ob::core::SettingsGroupPtr m_Tree;
    std::vector<CustomGroup> m_Groups;
};

CustomGroups& Groups()
{
    static CustomGroups groups;
    return groups;
}

// A decimal integer in full (an optional sign, then digits), as the settings reader converts.
bool ParseDecimal(const std::string& text, int32_t& value)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    // std::from_chars takes a minus but no plus sign, so the plus is skipped by hand: "+12" gives
    // 12. "+-5" is refused here, as the rest alone would pass as -5.
    if (begin != end && *begin == '+')
    {
        ++begin;
        if (begin != end && *begin == '-')
            return false;
    }
    const auto result = std::from_chars(begin, end, value);
    // Both tests are needed: "4x" converts without an error but stops before the end, while a
    // number too large for int32_t sets the error.
    return result.ec == std::errc() && result.ptr == end;
}

void EnsureLoaded()
{
    if (!Groups().m_Loaded)
        LoadCustomSoundGroups();
}

} // namespace

void LoadCustomSoundGroups()
{
    CustomGroups& groups = Groups();
    // The holder exists before the read, so a missing file is tried once per run.
    groups.m_Loaded = true;
    // Cleared before the read, so that loading again replaces the groups instead of doubling them,
    // and a failed read leaves none.
    groups.m_Groups.clear();
    groups.m_Tree = ob::core::CSettingsGroup::MakeEmpty();
    if (!groups.m_Tree->LoadXml(ob::fs::CPath::FromUtf8(kCustomSoundGroupsFile)))
        return;
    const ob::core::CSettingsGroup* top =
        groups.m_Tree->FindGroup(ob::ShortString("CustomSoundGroups"), false);
    if (top == nullptr)
        return;
    const ob::ShortString kGroupTag("sound_group");
    for (const ob::core::SettingsGroupPtr& child : top->GetChildren())
    {
        if (!child || child->GetName().View() != kGroupTag.View())
            continue;
        CustomGroup group;
        group.m_Name = child->GetAttributeValue(ob::ShortString("id"));
        group.m_NumericText = child->GetAttributeValue(ob::ShortString("numeric_id"));
        // A group without a numeric_id is kept with id 0: its name is then known and gives 0
        // without a log line.
        int32_t value = 0;
        if (!group.m_NumericText.empty() && !ParseDecimal(group.m_NumericText, value))
        {
            SoundLog("sound", 3, "Sound group '%s' has numeric_id '%s', which is not a decimal number",
                     group.m_Name.c_str(), group.m_NumericText.c_str());
            continue;
        }
        group.m_Id = static_cast<uint8_t>(value);
        groups.m_Groups.push_back(std::move(group));
    }
}

void RegisterSoundGroupLookup()
{
    // The lambda captures nothing, so it stays valid after this call. Names are cut to 87
    // characters, as in GetSoundGroupName.
    ob::res::CSoundAssetDesc::SetSoundGroupLookup(
        [](std::string_view lowerName) { return GetSoundGroupId(ob::ShortString(lowerName.substr(0, 87))); });
}

void ResetCustomSoundGroups()
{
    CustomGroups& groups = Groups();
    groups.m_Loaded = false;
    groups.m_Groups.clear();
    groups.m_Tree.reset();
}

// A built-in name wins over a custom group of the same name, and among equal custom names the
// first in the file wins. An unknown name gives the same 0 as "other", so only the log line tells
// them apart.
uint8_t GetSoundGroupId(const ob::ShortString& name)
{
    EnsureLoaded();
    static const uint8_t kOrder[4] = {1, 2, 3, 0};
    for (uint8_t id : kOrder)
        if (name.View() == kBuiltInNames[id].View())
            return id;
    for (const CustomGroup& group : Groups().m_Groups)
        if (group.m_Name == name.View())
            return group.m_Id;
    const std::string text(name.View());
    SoundLog("sound", 3, "Can not find specified sound group '%s'", text.c_str());
    return 0;
}

ob::ShortString GetSoundGroupName(uint8_t id)
{
    EnsureLoaded();
    if (id < 4)
        return kBuiltInNames[id];
    // Large enough for the longest text, "255" with its terminator.
    char number[8];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(id));
    for (const CustomGroup& group : Groups().m_Groups)
        if (group.m_NumericText == number)
            return ob::ShortString(std::string_view(group.m_Name).substr(0, 87));
    // Not remembered: an unknown id is logged again on each call, and a playing sound asks each
    // time its gain is applied.
    SoundLog("sound", 3, "Can not find specified sound group num '%d'", static_cast<int>(id));
    return kBuiltInNames[0];
}

} // namespace ob::sound
