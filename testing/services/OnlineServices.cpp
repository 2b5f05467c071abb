// The test doubles of the interfaces the online services use.

#include "Game/Services/IOnlineLogFolder.h"
#include "Game/Services/IOnlineMessageBox.h"

namespace game
{

namespace
{

class COnlineMessageBoxDouble : public IOnlineMessageBox
{
public:
    void Show(const std::string&, std::function<void(int)> onClosed) override
    {
        // The callback runs before Show returns, always with 0, so the caller's state must be
        // ready by then. An empty std::function is skipped because calling it would throw
        // std::bad_function_call.
        if (onClosed)
            onClosed(0);
    }
};

class COnlineLogFolderDouble : public IOnlineLogFolder
{
public:
    // Callers get an empty string, never a path.
    std::string GetLogFolder() override { return {}; }
};

} // namespace

std::shared_ptr<IOnlineMessageBox> IOnlineMessageBox::CreateDouble()
{
    return std::make_shared<COnlineMessageBoxDouble>();
}

std::shared_ptr<IOnlineLogFolder> IOnlineLogFolder::CreateDouble()
{
    return std::make_shared<COnlineLogFolderDouble>();
}

} // namespace game
