/*
 * Supplies a close request that does nothing, so it can be called whether or not a window is open.
 */
#include "Game/Services/EventWindowClose.h"

namespace game
{

namespace
{
class CEventWindowCloseDouble : public IEventWindowClose
{
public:
    void CloseOpenEventWindow() override {}
};
} // namespace

std::shared_ptr<IEventWindowClose> IEventWindowClose::CreateDouble()
{
    return std::make_shared<CEventWindowCloseDouble>();
}

} // namespace game
