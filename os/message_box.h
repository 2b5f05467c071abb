#pragma once
// Modal message boxes. With a display they are SDL's; without one (the offscreen video driver, CI)
// the text goes to standard error and the call answers at once. Tests install a backend of their own.

#include <string>

namespace os
{

enum class MessageBoxKind
{
    Information,
    Warning,
    Error
};

class IMessageBoxBackend
{
public:
    virtual ~IMessageBoxBackend() = default;
    // Shows the box and returns when it is dismissed.
    virtual void Show(const std::string& caption, const std::string& text, MessageBoxKind kind) = 0;
};

void ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxKind kind);

// Replaces the backend (nullptr restores the default); returns the previous one.
IMessageBoxBackend* SetMessageBoxBackend(IMessageBoxBackend* backend);

} // namespace os
