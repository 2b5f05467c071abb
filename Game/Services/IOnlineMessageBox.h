#pragma once
// The game's message box as the online services need it: one text, an empty title, the OK button,
// opened modally on the top window. Until the windows install theirs, the inert default shows
// nothing and reports the box closed at once with result 0 (the result of OK and of every other way
// of closing).

#include "Game/Services/ServiceRegistry.h"

#include <functional>
#include <memory>
#include <string>

namespace game
{

class IOnlineMessageBox
{
public:
    virtual ~IOnlineMessageBox() = default;
    // `text` is UTF-8 and may be a string reference ("$6385"). `onClosed`, when set, gets the box's
    // result once the player closed it; it is called on the main thread, never from inside Show with
    // a lock of the caller held (callers hold none).
    virtual void Show(const std::string& text, std::function<void(int result)> onClosed) = 0;

    static std::shared_ptr<IOnlineMessageBox> CreateDouble();
    inline static const CServiceDeclaration<IOnlineMessageBox> kServiceDeclaration{};
};

} // namespace game
