#pragma once
// The clipboard text exchange of the edit widget, on the os clipboard. Both answer false on every
// failure; GetClipboardText leaves the text empty then.

#include "engine/WChar.h"

namespace ob::core
{

bool GetClipboardText(WString& text);
bool SetClipboardText(const WString& text);

} // namespace ob::core
