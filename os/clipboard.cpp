#include "os/clipboard.h"

#include "os/text.h"

#include <SDL.h>

namespace os
{
namespace
{

class SdlClipboard : public IClipboard
{
public:
    bool GetText(std::u16string& text) override
    {
        text.clear();
        if (!EnsureVideo() || SDL_HasClipboardText() != SDL_TRUE)
            return false;
        char* utf8 = SDL_GetClipboardText();
        if (utf8 == nullptr)
            return false;
        const bool ok = utf8[0] != '\0';
        if (ok)
            text = Utf8ToUtf16(utf8);
        SDL_free(utf8);
        return ok;
    }

    bool SetText(std::u16string_view text) override
    {
        if (!EnsureVideo())
            return false;
        return SDL_SetClipboardText(Utf16ToUtf8(text).c_str()) == 0;
    }

private:
    // SDL keeps the clipboard in its video subsystem; a program that shows no window yet (or a
    // test) still gets one. The subsystem is never shut down here: the window owns that.
    static bool EnsureVideo()
    {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
            return true;
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
};

IClipboard*& Installed()
{
    static IClipboard* backend = nullptr;
    return backend;
}

} // namespace

IClipboard& Clipboard()
{
    static SdlClipboard sdl;
    return Installed() != nullptr ? *Installed() : sdl;
}

void SetClipboardBackend(IClipboard* backend)
{
    Installed() = backend;
}

bool FakeClipboard::GetText(std::u16string& text)
{
    text.clear();
    if (m_FailGet || !m_HasText)
        return false;
    text = m_Text;
    return true;
}

bool FakeClipboard::SetText(std::u16string_view text)
{
    ++m_Sets;
    if (m_FailSet)
        return false;
    m_Text.assign(text);
    m_HasText = true;
    return true;
}

} // namespace os
