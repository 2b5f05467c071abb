#pragma once
// The byte buffer that netlib and the services above it hand to each other. Copies share one buffer
// (the reference count is atomic), so a body crosses threads without being copied; nothing writes
// into a buffer after handing it on. The buffer holds no terminating NUL.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace netlib
{

class NetworkData
{
public:
    NetworkData() = default;
    NetworkData(const NetworkData& other) = default;
    NetworkData(NetworkData&& other) noexcept;
    // Copies every byte of the string, NULs included.
    NetworkData(const std::string& text);
    // Copies a zero-terminated text without its terminator; null is a failed check.
    NetworkData(const char* text);
    NetworkData(const void* data, unsigned int size);
    // Adopts the block with its deleter; empty when either is null or zero.
    NetworkData(std::shared_ptr<char> data, unsigned int size);

    NetworkData& operator=(const NetworkData& other) = default;
    NetworkData& operator=(NetworkData&& other) noexcept;

    // Equal sizes and equal bytes; two empty buffers are equal.
    bool operator==(const NetworkData& other) const;

    // Drops the bytes, then holds `size` zero bytes (empty when the allocation fails).
    void Allocate(unsigned int size);
    // Drops the bytes, then holds a copy (empty for null, zero size or a failed allocation).
    void SetData(const void* data, unsigned int size);
    void SetData(const char* text);

    char* GetData() const { return m_Data.get(); }
    unsigned int GetSize() const { return m_Size; }
    bool IsEmpty() const { return m_Size == 0; }
    const std::shared_ptr<char>& GetSharedData() const { return m_Data; }

protected:
    std::shared_ptr<char> m_Data;
    uint32_t m_Size = 0;
};

// Wraps caller-owned memory without copying; the caller keeps it alive as long as the wrapper or any
// NetworkData made from it is in use.
class NetworkDataNoCopy : public NetworkData
{
public:
    NetworkDataNoCopy(const char* text);
    NetworkDataNoCopy(const void* data, unsigned int size);
};

// Standard Base64 (RFC 4648 alphabet, "=" padding) on one line, no NUL.
NetworkData Base64Encode(const NetworkData& data);
// Decodes one-line Base64; empty when nothing decodes.
NetworkData Base64Decode(const NetworkData& data);
// Two lower-case hex digits per byte, high nibble first.
NetworkData ToHex(const NetworkData& data);
std::string ToHexString(const NetworkData& data);
std::string ToHexString(const void* data, size_t size);
// Exactly the buffer's bytes, NULs included.
std::string ToString(const NetworkData& data);
// Percent-encodes every byte but ASCII letters, digits and "-._~"; the input itself when escaping
// fails.
NetworkData UrlEscape(const NetworkData& data);

} // namespace netlib
