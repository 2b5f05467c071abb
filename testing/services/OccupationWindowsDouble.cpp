/*
 * Answers both open requests with false and never calls the callback it is given, so a test must
 * not wait for an artefact window to close; hiding the map has no effect.
 */
#include "Game/Services/OccupationWindows.h"

namespace game
{
namespace
{

class CNoMapWindows final : public IOccupationWindows
{
public:
    bool OpenArtefactInfo(ob::gui::CWindow&, const std::string&, std::function<void(int)>) override
    {
        return false;
    }
    bool OpenArtefactCollections(ob::gui::CWindow&, const std::string&, std::function<void(int)>) override
    {
        return false;
    }
    void SetMapWindowHidden(bool) override {}
};

} // namespace

std::shared_ptr<IOccupationWindows> IOccupationWindows::CreateDouble()
{
    return std::make_shared<CNoMapWindows>();
}

} // namespace game
