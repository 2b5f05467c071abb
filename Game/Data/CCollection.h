#pragma once
// Reading the description image in place. Nothing is deserialised: a lookup walks the collections
// by their size words and compares names by length and 16-bit hash before bytes; in a collection of
// 16 elements or more it goes through the collection's name index instead, built on its first
// look-up (DescriptionImage.h), so a look-up does not grow with the collection. Records are handed
// out as views (the image, the element's offset and the end of the region it may span); fields are
// copied out by memcpy, strings into ob::String.
//
// Every size word, count and name length read from the image is checked before it is used: against
// the image, and for anything nested also against its enclosing element. A failed check logs an
// "Out of bounds" message and the lookup answers null, so a damaged image never leads to reading
// outside the buffer or to answering a wrong element: a name matches only a record that reads as a
// string (a stored hash that is wrong only makes the name miss).
//
// Main thread only: the remembered root positions are filled without a lock.

#include "Game/Data/DescriptionImage.h"
#include "Game/Data/DescriptionLayout.h"
#include "engine/ObString.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace game
{

class CCollectionHandle;

// One element of the image, or null.
class DescrRecord
{
public:
    DescrRecord() = default;
    // The element at offset, of that kind, lying inside [offset, end).
    DescrRecord(ImagePtr image, uint32_t offset, uint32_t end, DescrKind kind)
        : m_Image(std::move(image)), m_Offset(offset), m_End(end), m_Kind(kind)
    {
    }

    explicit operator bool() const { return m_Image != nullptr; }
    bool IsNull() const { return m_Image == nullptr; }
    DescrKind Kind() const { return m_Kind; }
    // Position of the element's first byte in the image.
    uint32_t Offset() const { return m_Offset; }
    // The element's bytes: its fixed part and its nested collections.
    std::span<const uint8_t> Bytes() const;
    const ImagePtr& Image() const { return m_Image; }

    // Fields of the fixed part (a null record reads 0, false and the empty string).
    uint32_t U32(const FieldDef& field) const;
    int32_t I32(const FieldDef& field) const;
    float Float(const FieldDef& field) const;
    bool Bool(const FieldDef& field) const;
    // A copy of a string field; a record that is not a valid string reads as the empty string.
    ob::ShortString String(const FieldDef& field) const;
    // The name record at offset 0; empty for kinds without one.
    ob::ShortString Name() const;

    // Nested collection index of the element (see CCollectionHeaderIteration).
    CCollectionHandle Nested(uint32_t index) const;

protected:
    // True when the field lies inside the fixed part of a non-null record.
    bool HasField(const FieldDef& field, uint32_t width) const;

    ImagePtr m_Image;
    uint32_t m_Offset = 0;
    uint32_t m_End = 0;
    DescrKind m_Kind = DescrKind::NameListItem;
};

// A collection of the image: the root (all five root collections) or one nested collection.
class CCollectionHandle
{
public:
    // The empty handle: no collection.
    CCollectionHandle() = default;
    // The collection whose header is at header, whose elements are of kind, inside [header, limit).
    CCollectionHandle(ImagePtr image, uint32_t header, uint32_t limit, DescrKind kind)
        : m_Image(std::move(image)), m_Header(header), m_Limit(limit), m_Kind(kind)
    {
    }
    // The handle of the whole image, which locates each root collection on its first use.
    static CCollectionHandle Root(ImagePtr image);

    explicit operator bool() const { return m_Image != nullptr; }
    bool IsRoot() const { return m_IsRoot; }
    DescrKind ElementKind() const { return m_Kind; }
    uint32_t HeaderOffset() const { return m_Header; }
    const ImagePtr& Image() const { return m_Image; }

    // Root handle: the element of root collection root named key, or null. A missing name logs
    // "Couldn't find element '%s' in collection", except in root 2.
    DescrRecord GetNamedElement(uint32_t root, const ob::ShortString& key) const;
    // Root handle: root collection root as a handle of its own; empty when it cannot be located.
    CCollectionHandle RootCollection(uint32_t root) const;

    // Nested collection: the element named key, or null with the same message as the roots.
    DescrRecord GetNamedElement(const ob::ShortString& key) const;
    // Nested collection: the first element named key, or null without a message.
    DescrRecord FindElement(const ob::ShortString& key) const;
    // Nested collection: the number of elements; 0 for the empty handle or a damaged header.
    uint32_t GetSize() const;

    // Checks the header and reads its count and the collection's end; false (after the message)
    // when it is damaged.
    bool ReadHeader(uint32_t& count, uint32_t& end) const;

private:
    DescrRecord Find(const ob::ShortString& key, bool logMissing) const;

    ImagePtr m_Image;
    uint32_t m_Header = 0;
    uint32_t m_Limit = 0;
    DescrKind m_Kind = DescrKind::NameListItem;
    bool m_IsRoot = false;
    // Root handle: header offset of each root collection once located; kUnknown before.
    static constexpr uint32_t kUnknown = 0xFFFFFFFFu;
    mutable std::array<uint32_t, kRootCount> m_RootPositions{kUnknown, kUnknown, kUnknown, kUnknown,
                                                             kUnknown};
};

// A position over consecutive collections, from a first header up to a maximum offset.
class CCollectionIter
{
public:
    CCollectionIter(const ImagePtr& image, uint32_t header, uint32_t maxOffset)
        : m_Image(image.get()), m_Header(header), m_MaxOffset(maxOffset)
    {
    }
    // Steps n collections forward. A size word below 8 or a step past the maximum logs "Out of
    // bounds; requested offset: %u, max offset: %u" and answers false; the position then stays
    // on the collection it had reached.
    bool Step(uint32_t n = 1);
    CCollectionIter& operator++()
    {
        Step(1);
        return *this;
    }
    uint32_t Header() const { return m_Header; }
    uint32_t RunningOffset() const { return m_Running; }

private:
    const DescriptionImage* m_Image;
    uint32_t m_Header;
    uint32_t m_Running = 0;
    uint32_t m_MaxOffset;
};

// A position over the elements of one collection.
class CCollectionElementIter
{
public:
    explicit CCollectionElementIter(CCollectionHandle collection) : m_Collection(std::move(collection)) {}
    // Positions on element index, stepping from the first. An index at or past the count logs "Out
    // of bounds; requested index: %u, elements count: %u" and answers false; a damaged element on
    // the way answers false after its own message.
    bool Advance(uint32_t index);
    // The element reached by the last successful Advance; null before one.
    const DescrRecord& Current() const { return m_Current; }

private:
    CCollectionHandle m_Collection;
    DescrRecord m_Current;
};

struct CCollectionHeaderIteration
{
    // Nested collection index of element: after its fixed part, stepping over the size words of
    // the nested collections before it, never past the element's enclosing region. An index at or
    // past the kind's number of nested collections logs and answers the empty handle.
    static CCollectionHandle GetCollectionHeader(const DescrRecord& element, uint32_t index);
};

// ---- the checked reads every walk goes through

namespace image_read
{

inline uint32_t U32At(const uint8_t* base, uint32_t at)
{
    uint32_t v;
    std::memcpy(&v, base + at, 4);
    return v;
}
inline uint16_t U16At(const uint8_t* base, uint32_t at)
{
    uint16_t v;
    std::memcpy(&v, base + at, 2);
    return v;
}

// Logs "Out of bounds; requested offset: %u, max offset: %u" under the caption.
void ReportOffset(const char* caption, uint64_t requested, uint64_t maxOffset);

// Checks the collection header at header (inside [header, limit)) for elements of kind: the
// header fits, its size is at least 8 and fits, and count elements of the kind's fixed size fit.
bool CheckCollection(const uint8_t* base, uint32_t header, uint32_t limit, DescrKind kind, uint32_t& count,
                     uint32_t& end);

// The end of the element of kind at element, which must lie inside [element, limit): its fixed
// part plus the sizes of its nested collections, each checked. False after the message.
bool ElementEnd(const uint8_t* base, uint32_t element, uint32_t limit, DescrKind kind, uint32_t& end);

enum class NameMatch
{
    No,
    Yes,
    Damaged, // a length above 87: logged
};
// Whether the name record at element (96 bytes known to fit) with that length reads as a string:
// the capacity of ob::ShortString and a terminator after the text. A damaged record that holds the
// key's bytes never answers for the key, as its name reads empty.
bool NameRecordReads(const uint8_t* base, uint32_t element, uint16_t length);

// Compares the name record at element (96 bytes known to fit) with key, whose hash is keyHash:
// lengths, then hashes (an image hash of 0 is computed for the comparison, never stored), then bytes,
// then whether the record reads.
NameMatch CompareName(const uint8_t* base, uint32_t element, const ob::ShortString& key, uint16_t keyHash);

inline uint16_t KeyHash(const ob::ShortString& key)
{
    const uint16_t cached = key.CachedHash();
    return cached != 0 ? cached : ob::ShortString::Hash(key.c_str(), key.Length());
}

} // namespace image_read

} // namespace game
