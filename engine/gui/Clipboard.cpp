/*
 * Thin pass-through to the os clipboard.
 */
#include "engine/gui/Clipboard.h"

#include "os/clipboard.h"

namespace ob::core
{

bool GetClipboardText(WString& text)
{
    text.clear();
    if (!::os::Clipboard().GetText(text))
    {
        // Clears again so the caller sees empty text whatever GetText wrote before failing.
        text.clear();
        return false;
    }
    return true;
}

bool SetClipboardText(const WString& text)
{
    return ::os::Clipboard().SetText(text);
}

} // namespace ob::core
