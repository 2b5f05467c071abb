#include "kesh/Version.h"

namespace kesh
{

const char* GetVersionString()
{
    return "VestraPlatformLibs v2.3.4.37 (fernwick @ 34f0d2e). Built on: 2014-12-22 11:39:30";
}

} // namespace kesh
