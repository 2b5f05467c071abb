#pragma once
// Installs the event dialogs behind the seams the event map and the event window open them by:
// the entity info window and the energy house info window (IEventMapWindows), the energy bank
// (IEventSideWindows, IHogEventEnergyBank), the collections window and the next-reward or no-reward
// window (IEventSideWindows) and the stage-complete window (IEventMapWindows). What the dialogs do
// not build goes on to the seam that was installed before.

namespace game
{

void InstallEventDialogsServices();

} // namespace game
