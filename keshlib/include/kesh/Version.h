#pragma once

namespace kesh
{

// The fixed text naming the platform library's build; the HTTP User-Agent is made from it.
const char* GetVersionString();

} // namespace kesh
