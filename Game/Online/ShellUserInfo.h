#pragma once
// game::IShellUserInfo: the shell's "F2PClientSDKUserInfo" calls the user manager makes. The default
// goes to the shell over its bus (initialising the client first); tests give the user manager a
// scripted one.

#include <cstdint>
#include <memory>
#include <string>

namespace game
{

class IShellUserInfo
{
public:
    virtual ~IShellUserInfo() = default;
    // False without a shell client or when its user-info service is not available.
    virtual bool IsAvailable() = 0;
    virtual std::string GetFirstName() = 0;
    virtual std::string GetLastName() = 0;
    virtual std::string GetNickName() = 0;
    virtual uint32_t GetUserId() = 0;
    // The URL of the avatar of the given size ("180x180").
    virtual std::string GetAvatarUrl(const std::string& size) = 0;

    // The shell over its bus.
    static std::shared_ptr<IShellUserInfo> CreateShell();
};

} // namespace game
