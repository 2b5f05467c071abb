/*
 * Passes the economy's requests for an info window on to the game's own opener and hands back the
 * opened window, owned by its parent.
 */
#include "Game/Windows/Base/EconomyWindows.h"

#include "Game/Windows/Base/MessageBoxes.h"

namespace game
{

namespace
{

class CEconomyWindows : public IEconomyWindows
{
public:
    ob::gui::CWindow* ShowInfoWindow(ob::gui::CWindow* parent, int titleId, const std::string& image,
                                     const ob::WString& message) override
    {
        // The opener takes a reference, so a null parent ends here.
        if (parent == nullptr)
            return nullptr;
        return game::ShowInfoWindow(*parent, titleId, ob::ShortString(image.c_str()), message);
    }
};

} // namespace

std::shared_ptr<IEconomyWindows> MakeEconomyWindows()
{
    return std::make_shared<CEconomyWindows>();
}

} // namespace game
