#pragma once
// What the event windows share about their widgets and the schedule: closing and reading named
// parts, text replacement, the front run's record and the running event. Main thread only.

#include "engine/gui/CBaseWidget.h"

#include <memory>

namespace game
{

class CEventClient;
class CGameEvent;
class CGameResource;

// The resource is a decoration ("decor_" and its id).
bool IsDecorResource(const CGameResource& resource);
// Unlinked at the parent's next tree update; nothing without the part.
void RemoveChildWidget(const ob::gui::CBaseWidget& root, const char* name);
// The text of a label part; empty without one.
ob::WString PartText(const ob::gui::CBaseWidget& root, const char* name);
// Every occurrence, left to right; replaced text is not searched again.
ob::WString ReplaceAll(ob::WString text, ob::WStringView what, const ob::WString& with);
// The event record of the schedule's front entry says the player has taken part.
bool FrontEntryHasPlace();
// The schedule's event client; null without a schedule.
CEventClient* ScheduleEventClient();

} // namespace game
