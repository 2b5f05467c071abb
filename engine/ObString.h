#pragma once
// ob::String<T, N>: the engine's fixed-capacity string. Ids of every kind (assets, settings keys,
// packages, game-state entries) are held in it, so equality must be cheap: a record keeps its length
// and a cached 16-bit hash in front of the characters, and most unequal pairs differ there.
//
// The record is also a storage format: package records hold it byte for byte (8 bytes of header,
// then N characters), so its layout is fixed and checked below. Wide strings hold 16-bit units.

#include "engine/WChar.h"

#include <bit>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace ob
{

template <typename T, size_t N> class String
{
    static_assert(std::is_same_v<T, char> || std::is_same_v<T, WChar>, "narrow or 16-bit wide text only");
    static_assert(N >= 1 && N <= 0xFFFF, "the capacity is a 16-bit field");

public:
    using CharType = T;
    static constexpr size_t kCapacity = N;
    static constexpr int kWidth = static_cast<int>(sizeof(T));

    String() noexcept { Clear(); }
    String(const T* raw) noexcept
    {
        Clear();
        Assign(raw);
    }
    explicit String(std::basic_string_view<T> text) noexcept
    {
        Clear();
        Assign(text);
    }
    String(const String&) noexcept = default;
    String& operator=(const String&) noexcept = default;

    // Characters of a zero-terminated text of the given width (1, 2 or 4 bytes); each unit fills one
    // place. A text longer than N - 1 characters is cut there. The capacity is left as it is.
    void Assign(int width, const void* raw) noexcept
    {
        size_t length = RawLength(width, raw);
        if (length > N - 1)
            length = N - 1;
        const auto* bytes = static_cast<const uint8_t*>(raw);
        for (size_t i = 0; i < length; ++i)
        {
            uint32_t unit = 0;
            std::memcpy(&unit, bytes + i * static_cast<size_t>(width), static_cast<size_t>(width));
            m_Chars[i] = static_cast<T>(unit);
        }
        SetLength(length);
    }
    void Assign(const T* raw) noexcept
    {
        if (!raw)
        {
            SetLength(0);
            return;
        }
        Assign(kWidth, raw);
    }
    // Stops at the first zero of the view, like the raw forms.
    void Assign(std::basic_string_view<T> text) noexcept
    {
        size_t length = 0;
        while (length < text.size() && length < N - 1 && text[length] != 0)
        {
            m_Chars[length] = text[length];
            ++length;
        }
        SetLength(length);
    }
    String& operator=(const T* raw) noexcept
    {
        Assign(raw);
        return *this;
    }
    // The text of a stored image's character area: `chars` has N readable units and a terminator
    // at `length` (< N), as a checked image has. The area is copied whole, which is cheaper than
    // by character; the length is the text's before its first zero, as Assign gives.
    void AssignImageChars(const T* chars, size_t length) noexcept requires std::is_same_v<T, char>
    {
        std::memcpy(m_Chars, chars, sizeof m_Chars);
        // The first zero byte, eight at a time: the terminator at `length` bounds the search, and
        // every word read lies within the N places.
        static_assert(N % 8 == 0);
        size_t first = length;
        for (size_t at = 0; at <= length; at += 8)
        {
            uint64_t word;
            std::memcpy(&word, m_Chars + at, sizeof word);
            const uint64_t zeros = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
            if (zeros != 0)
            {
                first = at + static_cast<size_t>(std::countr_zero(zeros)) / 8;
                break;
            }
        }
        SetLength(first < length ? first : length);
    }

    // Every character through tolower; wide characters above 255 are left as they are.
    void MakeLower() noexcept
    {
        for (size_t i = 0; i < m_Length; ++i)
        {
            using U = std::make_unsigned_t<T>;
            const U c = static_cast<U>(m_Chars[i]);
            if (c <= 0xFF)
                m_Chars[i] = static_cast<T>(std::tolower(static_cast<int>(c)));
        }
        m_Hash = 0;
    }

    void Clear() noexcept
    {
        m_Length = 0;
        m_Capacity = static_cast<uint16_t>(N);
        m_Hash = 0;
        m_Reserved = 0;
        std::memset(m_Chars, 0, sizeof m_Chars);
    }

    // Number of units before the zero unit of that width; 0 for any other width.
    static size_t RawLength(int width, const void* raw) noexcept
    {
        if (!raw || (width != 1 && width != 2 && width != 4))
            return 0;
        const auto* bytes = static_cast<const uint8_t*>(raw);
        const size_t w = static_cast<size_t>(width);
        size_t n = 0;
        for (;;)
        {
            uint32_t unit = 0;
            std::memcpy(&unit, bytes + n * w, w);
            if (unit == 0)
                return n;
            ++n;
        }
    }

    // Sum of 16-bit little-endian units, rotating right by one bit before each add. An odd last byte
    // is paired with the terminator, which counts as 0. Never 0, so 0 can mean "not computed".
    static uint16_t Hash(const void* data, size_t bytes) noexcept
    {
        const auto* p = static_cast<const uint8_t*>(data);
        uint16_t h = 0;
        for (size_t i = 0; i < bytes; i += 2)
        {
            const uint16_t unit = static_cast<uint16_t>(p[i] | (i + 1 < bytes ? p[i + 1] << 8 : 0));
            h = static_cast<uint16_t>(static_cast<uint16_t>((h >> 1) | (h << 15)) + unit);
        }
        return h == 0 ? 1 : h;
    }

    // Zeroes the unused places (so stored records are deterministic) and stores the hash.
    uint16_t UpdateHash() noexcept
    {
        for (size_t i = m_Length; i < N; ++i)
            m_Chars[i] = 0;
        m_Reserved = 0;
        m_Hash = Hash(m_Chars, m_Length * sizeof(T));
        return m_Hash;
    }

    // Lengths first, then the cached hashes (computed once per value and kept in both operands),
    // and only then the characters. Records of other capacities compare the same way.
    template <size_t M> bool Equals(const String<T, M>& other) const noexcept
    {
        if (m_Length != other.m_Length)
            return false;
        EnsureHash();
        other.EnsureHash();
        if (m_Hash != other.m_Hash)
            return false;
        // Equal lengths and no zero inside a text: this agrees with Compare() == 0.
        return std::memcmp(m_Chars, other.m_Chars, m_Length * sizeof(T)) == 0;
    }

    // Lexicographic order by unsigned code unit; the hash plays no part.
    int Compare(const T* raw) const noexcept
    {
        using U = std::make_unsigned_t<T>;
        if (!raw)
            return m_Length == 0 ? 0 : 1;
        for (size_t i = 0;; ++i)
        {
            const U a = static_cast<U>(m_Chars[i]);
            const U b = static_cast<U>(raw[i]);
            if (a != b)
                return a < b ? -1 : 1;
            if (b == 0)
                return 0;
        }
    }
    int Compare(const String& other) const noexcept { return Compare(other.m_Chars); }
    int CompareCString(const char* text) const noexcept requires std::is_same_v<T, char>
    {
        return Compare(text);
    }

    String operator+(const String& other) const noexcept { return String(*this).Append(other.m_Chars); }
    String operator+(const T* raw) const noexcept { return String(*this).Append(raw); }
    String& operator+=(const T* raw) noexcept { return Append(raw); }

    bool operator==(const String& other) const noexcept { return Equals(other); }
    bool operator==(const T* raw) const noexcept { return Compare(raw) == 0; }
    bool operator<(const String& other) const noexcept { return Compare(other.m_Chars) < 0; }

    const T* c_str() const noexcept { return m_Chars; }
    std::basic_string_view<T> View() const noexcept { return {m_Chars, m_Length}; }
    size_t Length() const noexcept { return m_Length; }
    size_t Capacity() const noexcept { return m_Capacity; }
    bool Empty() const noexcept { return m_Length == 0; }
    uint16_t CachedHash() const noexcept { return m_Hash; }

    // The stored form, sizeof(String) bytes. A record whose capacity is not N, whose length does not
    // fit, or whose text is not terminated at its length is refused and leaves this string empty. A
    // stored hash is checked, since equality trusts it.
    bool ReadStored(const uint8_t* data, size_t size) noexcept
    {
        static_assert(std::endian::native == std::endian::little, "stored records are little-endian");
        Clear();
        if (!data || size < sizeof(String))
            return false;
        String in;
        std::memcpy(static_cast<void*>(&in), data, sizeof(String));
        if (in.m_Capacity != N || in.m_Length > N - 1 || in.m_Chars[in.m_Length] != 0)
            return false;
        for (size_t i = 0; i < in.m_Length; ++i)
            if (in.m_Chars[i] == 0)
                return false;
        Assign(in.View());
        if (in.m_Hash != 0)
            UpdateHash();
        return true;
    }
    // Writes sizeof(String) bytes: the header, the text, zeros after the terminator.
    void WriteStored(uint8_t* out) const noexcept
    {
        String copy(*this);
        for (size_t i = copy.m_Length; i < N; ++i)
            copy.m_Chars[i] = 0;
        std::memcpy(out, static_cast<const void*>(&copy), sizeof(String));
    }

    // The record's fields, in storage order. Change them through the operations above.
    uint16_t m_Length;
    uint16_t m_Capacity;
    mutable uint16_t m_Hash;     // 0: not computed yet
    mutable uint16_t m_Reserved; // 0 whenever a hash is stored
    T m_Chars[N];

private:
    void SetLength(size_t length) noexcept
    {
        m_Length = static_cast<uint16_t>(length);
        m_Chars[length] = 0;
        m_Hash = 0;
    }
    String& Append(const T* raw) noexcept
    {
        size_t length = m_Length;
        if (raw)
            for (size_t i = 0; raw[i] != 0 && length < N - 1; ++i)
                m_Chars[length++] = raw[i];
        SetLength(length);
        return *this;
    }
    template <typename, size_t> friend class String;

    void EnsureHash() const noexcept
    {
        if (m_Hash == 0)
        {
            m_Reserved = 0;
            m_Hash = Hash(m_Chars, m_Length * sizeof(T));
        }
    }
};

using ShortString = String<char, 88>;
using WideShortString = String<WChar, 124>;

static_assert(sizeof(String<char, 88>) == 96);
static_assert(sizeof(String<WChar, 124>) == 256);
static_assert(std::is_standard_layout_v<String<char, 88>> && std::is_trivially_copyable_v<String<char, 88>>);
static_assert(std::is_standard_layout_v<String<WChar, 124>> &&
              std::is_trivially_copyable_v<String<WChar, 124>>);
static_assert(offsetof(ShortString, m_Length) == 0 && offsetof(ShortString, m_Capacity) == 2 &&
              offsetof(ShortString, m_Hash) == 4 && offsetof(ShortString, m_Reserved) == 6 &&
              offsetof(ShortString, m_Chars) == 8);
static_assert(offsetof(WideShortString, m_Chars) == 8);

} // namespace ob
