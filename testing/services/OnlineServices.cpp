// The inert defaults of the seams the online services use.

#include "Game/Services/IOnlineLogFolder.h"
#include "Game/Services/IOnlineMessageBox.h"

namespace game
{

namespace
{

class CInertOnlineMessageBox : public IOnlineMessageBox
{
public:
    void Show(const std::string&, std::function<void(int)> onClosed) override
    {
        if (onClosed)
            onClosed(0);
    }
};

class CInertOnlineLogFolder : public IOnlineLogFolder
{
public:
    std::string GetLogFolder() override { return {}; }
};

} // namespace

std::shared_ptr<IOnlineMessageBox> IOnlineMessageBox::CreateInert()
{
    return std::make_shared<CInertOnlineMessageBox>();
}

std::shared_ptr<IOnlineLogFolder> IOnlineLogFolder::CreateInert()
{
    return std::make_shared<CInertOnlineLogFolder>();
}

} // namespace game
