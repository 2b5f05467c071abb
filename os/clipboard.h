#pragma once
// The system clipboard's text, UTF-16 on our side. The default backend is SDL's clipboard (UTF-8
// there; the video subsystem is started on first use when nothing has started it). Tests replace
// the backend with a double, e.g. one that fails. Main thread only.

#include <string>
#include <string_view>

namespace os
{

class IClipboard
{
public:
    virtual ~IClipboard() = default;
    // False (text empty) when the clipboard holds no text or cannot be read.
    virtual bool GetText(std::u16string& text) = 0;
    virtual bool SetText(std::u16string_view text) = 0;
};

// The backend in use: the one installed by SetClipboardBackend, else SDL's.
IClipboard& Clipboard();
// Not owned; null restores SDL's backend.
void SetClipboardBackend(IClipboard* backend);

// An in-memory clipboard whose reads and writes can be made to fail.
class FakeClipboard : public IClipboard
{
public:
    bool GetText(std::u16string& text) override;
    bool SetText(std::u16string_view text) override;

    std::u16string m_Text;
    bool m_HasText = false;
    bool m_FailGet = false;
    bool m_FailSet = false;
    int m_Sets = 0;
};

} // namespace os
