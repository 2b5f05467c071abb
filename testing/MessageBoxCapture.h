#pragma once
// Takes every message box the process shows while it lives, as "caption|text", in place of the
// platform's box; the one before comes back at its end.

#include "os/message_box.h"

#include <string>
#include <vector>

namespace testing_support
{

class MessageBoxCapture final : public os::IMessageBoxBackend
{
public:
    MessageBoxCapture() : m_Previous(os::SetMessageBoxBackend(this)) {}
    ~MessageBoxCapture() override { os::SetMessageBoxBackend(m_Previous); }
    MessageBoxCapture(const MessageBoxCapture&) = delete;
    MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

    void Show(const std::string& caption, const std::string& text, os::MessageBoxKind) override
    {
        shown.push_back(caption + "|" + text);
    }

    std::vector<std::string> shown;

private:
    os::IMessageBoxBackend* m_Previous;
};

} // namespace testing_support
