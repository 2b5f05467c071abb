#pragma once
// Installs the running events behind the seams the rest of the game calls (Game/Services): the
// running event and its replies, the schedule the map window ticks and the content update drives,
// leaving an event, debug-event mode, where crystals spent in an event are reported, the event
// runs' records and the events' statistics. Seams a test installed first stay.

namespace game
{

void InstallEventsServices();

} // namespace game
