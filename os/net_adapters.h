#pragma once
// Network adapters with a hardware address, what Windows' adapter list gives.

#include <cstdint>
#include <string>
#include <vector>

namespace os
{

struct NetworkAdapter
{
    int index = 0;                // interface index
    std::string name;             // "eth0"
    std::vector<uint8_t> address; // hardware address bytes (6 for Ethernet)
};

// Adapters in interface-index order, without loopback and without all-zero addresses; false when
// the system's list cannot be read.
bool ListNetworkAdapters(std::vector<NetworkAdapter>& out);

} // namespace os
