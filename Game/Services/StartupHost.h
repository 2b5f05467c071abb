#pragma once
// What the game application offers the subsystems it starts: the login start that the downloading
// profile calls once no mandatory item is left, and the activation signal its listeners join.

#include <functional>

namespace game
{

class IStartupHost
{
public:
    virtual ~IStartupHost() = default;
    // Connects the one-shot login listener and has the user manager announce the login.
    virtual void StartLogin() = 0;
    // Called with true each time the main window becomes active.
    virtual void ConnectActivation(const void* owner, std::function<void(bool)> listener) = 0;
};

} // namespace game
