#include "Game/State/CSavableContainer.h"

#include "engine/diag/CLog.h"

namespace gamestate::detail
{

void LogContainerLoaded(const ob::ShortString& name, size_t count)
{
    ob::diag::CLog::Instance().Write("load_savable_container", 0, "'%s' loaded %u element(s).", name.c_str(),
                                     static_cast<unsigned>(count));
}

} // namespace gamestate::detail
