#include "Game/Online/ShellUserInfo.h"

#include "F2PVestraClientSDK/F2PWrapperRPC.h"
#include "F2PVestraClientSDK/ShellServices.h"

namespace game
{

namespace
{

class CShellUserInfo : public IShellUserInfo
{
public:
    bool IsAvailable() override
    {
        vestra::InitClientSDK();
        return vestra::HasClient() && vestra::F2PClientSDKUserInfo::IsAvailable();
    }
    std::string GetFirstName() override { return vestra::F2PClientSDKUserInfo::GetFirstName(); }
    std::string GetLastName() override { return vestra::F2PClientSDKUserInfo::GetLastName(); }
    std::string GetNickName() override { return vestra::F2PClientSDKUserInfo::GetNickName(); }
    uint32_t GetUserId() override { return vestra::F2PClientSDKUserInfo::GetUserId(); }
    std::string GetAvatarUrl(const std::string& size) override
    {
        return vestra::F2PClientSDKUserInfo::GetAvatar(size).url;
    }
};

} // namespace

std::shared_ptr<IShellUserInfo> IShellUserInfo::CreateShell()
{
    return std::make_shared<CShellUserInfo>();
}

} // namespace game
