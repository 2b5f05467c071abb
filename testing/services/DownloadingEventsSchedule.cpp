/*
 * Supplies an events schedule that does nothing: its state reads 0 at all times, also after the
 * event is dropped or the schedule reloaded.
 */
#include "Game/Services/DownloadingEventsSchedule.h"

namespace game
{

namespace
{
class CNoDownloadingEventsSchedule : public IDownloadingEventsSchedule
{
public:
    void DropCurrentEvent() override {}
    int GetState() override { return 0; }
    void ReloadSchedule() override {}
};
} // namespace

std::shared_ptr<IDownloadingEventsSchedule> IDownloadingEventsSchedule::CreateDouble()
{
    return std::make_shared<CNoDownloadingEventsSchedule>();
}

} // namespace game
