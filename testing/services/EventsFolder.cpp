/*
 * Supplies an empty folder name, so a path built from it gains no folder part.
 */
#include "Game/Services/EventsFolder.h"

namespace game
{

namespace
{
class CNoEventsFolder : public IEventsFolder
{
public:
    std::string GetEventsFolder() override { return {}; }
};
} // namespace

std::shared_ptr<IEventsFolder> IEventsFolder::CreateDouble()
{
    return std::make_shared<CNoEventsFolder>();
}

} // namespace game
