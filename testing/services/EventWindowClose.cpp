#include "Game/Services/EventWindowClose.h"

namespace game
{

namespace
{
class CInertEventWindowClose : public IEventWindowClose
{
public:
    void CloseOpenEventWindow() override {}
};
} // namespace

std::shared_ptr<IEventWindowClose> IEventWindowClose::CreateInert()
{
    return std::make_shared<CInertEventWindowClose>();
}

} // namespace game
