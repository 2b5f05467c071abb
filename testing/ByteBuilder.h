#pragma once
// Builds little-endian binary fixtures: records, strings, and offsets patched in once known.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support
{

class ByteBuilder
{
public:
    ByteBuilder& U8(uint8_t v) { return Raw(&v, 1); }
    ByteBuilder& U16(uint16_t v) { return Le(v, 2); }
    ByteBuilder& U32(uint32_t v) { return Le(v, 4); }
    ByteBuilder& U64(uint64_t v) { return Le(v, 8); }
    ByteBuilder& I32(int32_t v) { return Le(static_cast<uint32_t>(v), 4); }
    ByteBuilder& F32(float v)
    {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return U32(bits);
    }
    // The bytes of the text, without a terminator.
    ByteBuilder& Text(std::string_view s) { return Raw(s.data(), s.size()); }
    // The text and a zero byte.
    ByteBuilder& CString(std::string_view s) { return Text(s).U8(0); }
    // 16-bit units, little-endian, without a terminator.
    ByteBuilder& Wide(std::u16string_view s)
    {
        for (char16_t c : s)
            U16(c);
        return *this;
    }
    // The text padded with zeros (or cut) to exactly size bytes.
    ByteBuilder& FixedText(std::string_view s, size_t size)
    {
        for (size_t i = 0; i < size; ++i)
            U8(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        return *this;
    }
    ByteBuilder& Zeros(size_t n) { return Fill(n, 0); }
    ByteBuilder& Fill(size_t n, uint8_t v)
    {
        m_Bytes.insert(m_Bytes.end(), n, v);
        return *this;
    }
    ByteBuilder& Raw(const void* data, size_t n)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), p, p + n);
        return *this;
    }
    ByteBuilder& Bytes(const std::vector<uint8_t>& v) { return Raw(v.data(), v.size()); }
    // Pads with zeros up to a multiple of alignment.
    ByteBuilder& Align(size_t alignment)
    {
        while (m_Bytes.size() % alignment)
            m_Bytes.push_back(0);
        return *this;
    }

    // Reserves a 32-bit field to patch later; returns its offset.
    size_t Placeholder32()
    {
        const size_t at = m_Bytes.size();
        U32(0);
        return at;
    }
    ByteBuilder& Patch32(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_Bytes.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
        return *this;
    }
    ByteBuilder& Patch16(size_t at, uint16_t v)
    {
        m_Bytes.at(at) = static_cast<uint8_t>(v);
        m_Bytes.at(at + 1) = static_cast<uint8_t>(v >> 8);
        return *this;
    }

    size_t Size() const { return m_Bytes.size(); }
    const std::vector<uint8_t>& Data() const { return m_Bytes; }
    std::vector<uint8_t> Take() { return std::move(m_Bytes); }
    std::string AsString() const { return std::string(m_Bytes.begin(), m_Bytes.end()); }

private:
    ByteBuilder& Le(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            m_Bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    std::vector<uint8_t> m_Bytes;
};

} // namespace testing_support
