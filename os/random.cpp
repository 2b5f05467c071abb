#include "os/random.h"

#include <cerrno>
#include <cstdint>
#include <sys/random.h>

namespace os
{

bool RandomBytes(void* data, size_t size)
{
    auto* p = static_cast<uint8_t*>(data);
    while (size > 0)
    {
        const ssize_t got = getrandom(p, size, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

} // namespace os
