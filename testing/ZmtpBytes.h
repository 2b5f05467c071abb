#pragma once
// Raw ZeroMQ wire bytes (ZMTP 3.0, NULL mechanism) for tests of a bus end against a peer that
// misbehaves below what a ZeroMQ socket lets one send: a frame declaring more than it holds.

#include <cstdint>
#include <string>

namespace testing_support
{

// The greeting and the READY command of a peer of socketType ("REQ", "REP").
inline std::string ZmtpHandshake(const std::string& socketType)
{
    std::string bytes("\xFF\0\0\0\0\0\0\0\0\x7F\x03\x00", 12); // signature, version 3.0
    bytes += std::string("NULL") + std::string(16, '\0');    // mechanism
    bytes += std::string(32, '\0');                          // as-server and filler
    std::string ready("\x05READY\x0BSocket-Type", 18);
    for (int shift = 24; shift >= 0; shift -= 8)
        ready += static_cast<char>((socketType.size() >> shift) & 0xFF);
    ready += socketType;
    bytes += '\x04'; // a short command
    bytes += static_cast<char>(ready.size());
    bytes += ready;
    return bytes;
}

// The header of a long frame, the last of its message, that declares size bytes.
inline std::string ZmtpLongFrameHeader(uint64_t size)
{
    std::string bytes(1, '\x02');
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes += static_cast<char>((size >> shift) & 0xFF);
    return bytes;
}

} // namespace testing_support
