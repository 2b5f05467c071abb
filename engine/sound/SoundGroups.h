#pragma once
// Sound groups: the four built-in groups and those of "properties/custom_sound_groups.xml", read
// once per run on the first lookup.
//
//   <CustomSoundGroups>
//     <sound_group id="event_sound" numeric_id="4"/>
//   </CustomSoundGroups>
//
// Ids 0 to 3 always resolve to the built-in names, so a custom group needs an id of 4 or more to be
// found by id. A "numeric_id" that is not a decimal number is logged and its group left out.

#include "engine/ObString.h"

#include <cstdint>

namespace ob::sound
{

inline constexpr const char* kCustomSoundGroupsFile = "properties/custom_sound_groups.xml";

// Exact, case-sensitive: "sound", "music", "voice", "other", then the custom groups; 0 after the
// line "Can not find specified sound group '%s'" (channel "sound", level 3).
uint8_t GetSoundGroupId(const ob::ShortString& name);
// 1, 2, 3 and 0 give the built-in names; another id the custom group whose "numeric_id" text is
// that number in decimal; "other" after "Can not find specified sound group num '%d'".
ob::ShortString GetSoundGroupName(uint8_t id);
// Reads the custom groups file (again); the lookups call it on first use.
void LoadCustomSoundGroups();
// Makes sound descriptions (ob::res::CSoundAssetDesc) turn their "type" into an id through
// GetSoundGroupId, custom groups included. The audio manager calls it; so should a program that
// reads sound descriptions from XML without one (the packager).
void RegisterSoundGroupLookup();
// Forgets the custom groups, so that the next lookup reads the file again (tests).
void ResetCustomSoundGroups();

} // namespace ob::sound
