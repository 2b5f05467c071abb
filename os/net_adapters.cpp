#include "os/net_adapters.h"

#include <algorithm>
#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

namespace os
{

bool ListNetworkAdapters(std::vector<NetworkAdapter>& out)
{
    out.clear();
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    for (const ifaddrs* ifa = list; ifa; ifa = ifa->ifa_next)
    {
        if (!ifa->ifa_addr || ifa->ifa_addr->sa_family != AF_PACKET || (ifa->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto* ll = reinterpret_cast<const sockaddr_ll*>(ifa->ifa_addr);
        const size_t length = std::min<size_t>(ll->sll_halen, sizeof ll->sll_addr);
        std::vector<uint8_t> address(ll->sll_addr, ll->sll_addr + length);
        if (std::all_of(address.begin(), address.end(), [](uint8_t b) { return b == 0; }))
            continue;
        out.push_back({ll->sll_ifindex, ifa->ifa_name ? ifa->ifa_name : "", std::move(address)});
    }
    ::freeifaddrs(list);
    std::stable_sort(out.begin(), out.end(),
                     [](const NetworkAdapter& a, const NetworkAdapter& b) { return a.index < b.index; });
    return true;
}

} // namespace os
