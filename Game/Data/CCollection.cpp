/*
 * Reads named records and nested collections straight out of a description image in memory,
 * checking offsets against a limit before the bytes are used. A handle stands for one collection
 * by image, header offset, limit and element kind; a look-up checks the header, then uses a name
 * index, a fixed-stride scan or an element-by-element walk, and answers with a record. The record
 * reads fields by offset and leads to its nested collections, which are handles again. Failed
 * look-ups give empty handles or records and unreadable fields give zero values, so callers must
 * test what they get. Root positions and name indexes are kept after their first use.
 */
#include "Game/Data/CCollection.h"

#include "Game/Data/DataMessages.h"

namespace game
{

namespace image_read
{

// Offsets arrive in 64 bits so that the comparisons before this call cannot wrap, but the message
// prints only their low 32 bits.
void ReportOffset(const char* caption, uint64_t requested, uint64_t maxOffset)
{
    DataMessage(caption, "Out of bounds; requested offset: %u, max offset: %u",
                static_cast<unsigned>(requested), static_cast<unsigned>(maxOffset));
}

// A collection starts with a u32 count and a u32 size, and the size includes the header itself.
// Use count and end only after a true result: count is already written when the last check fails.
bool CheckCollection(const uint8_t* base, uint32_t header, uint32_t limit, DescrKind kind, uint32_t& count,
                     uint32_t& end)
{
    static const char* const kCaption = "CCollectionHandle::GetNamedElement()";
    const uint64_t headerEnd = uint64_t(header) + kCollectionHeaderSize;
    if (headerEnd > limit)
    {
        ReportOffset(kCaption, headerEnd, limit);
        return false;
    }
    const uint32_t size = U32At(base, header + 4);
    // Summed in 64 bits, because a damaged size near 4 GiB would wrap in 32 bits and seem to fit.
    const uint64_t collectionEnd = uint64_t(header) + size;
    if (size < kCollectionHeaderSize || collectionEnd > limit)
    {
        ReportOffset(kCaption, collectionEnd, limit);
        return false;
    }
    count = U32At(base, header);
    // Every element takes at least its fixed part.
    const uint64_t least = headerEnd + uint64_t(count) * Kind(kind).m_FixedSize;
    // This bounds a damaged count before anything loops over it. With an 8-byte header and a fixed
    // part of 24 bytes, 10 elements need at least 248 bytes, so a collection of 200 bytes is
    // refused.
    if (least > collectionEnd)
    {
        ReportOffset(kCaption, least, collectionEnd);
        return false;
    }
    end = static_cast<uint32_t>(collectionEnd);
    return true;
}

namespace
{

// ElementEnd without the message: on failure requested is the offset that did not fit.
bool ElementEndQuiet(const uint8_t* base, uint32_t element, uint32_t limit, DescrKind kind, uint32_t& end,
                     uint64_t& requested)
{
    const KindInfo& info = Kind(kind);
    uint64_t at = uint64_t(element) + info.m_FixedSize;
    if (at > limit)
    {
        requested = at;
        return false;
    }
    // Nested collections follow the fixed part back to back, and each size counts its own header,
    // so adding the sizes leads to the element's end. A fixed part of 40 bytes with nested sizes 8
    // (an empty collection) and 56 gives an element of 104 bytes.
    for (uint32_t j = 0; j < info.m_NestedCount; ++j)
    {
        if (at + kCollectionHeaderSize > limit)
        {
            requested = at + kCollectionHeaderSize;
            return false;
        }
        // Narrowing the offset loses nothing: it was just found to lie within the 32-bit limit.
        const uint32_t size = U32At(base, static_cast<uint32_t>(at) + 4);
        if (size < kCollectionHeaderSize || at + size > limit)
        {
            requested = at + size;
            return false;
        }
        at += size;
    }
    end = static_cast<uint32_t>(at);
    return true;
}

} // namespace

bool ElementEnd(const uint8_t* base, uint32_t element, uint32_t limit, DescrKind kind, uint32_t& end)
{
    // The caption names the iterator's step even when a look-up or a record does the walking,
    // because they all find element ends through this function.
    uint64_t requested = 0;
    if (ElementEndQuiet(base, element, limit, kind, end, requested))
        return true;
    ReportOffset("CCollectionIter::operator++", requested, limit);
    return false;
}

bool NameRecordReads(const uint8_t* base, uint32_t element, uint16_t length)
{
    // As ob::String reads a stored record: its capacity, and the terminator right after the text
    // (the text itself was compared with a key, which holds no zero).
    return U16At(base, element + 2) == kMaxNameLength + 1 && length <= kMaxNameLength &&
           base[element + 8 + length] == 0;
}

// The answer has three values because callers act differently on each: No goes on to the next
// element, while Damaged ends the whole look-up after its message.
NameMatch CompareName(const uint8_t* base, uint32_t element, const ob::ShortString& key, uint16_t keyHash)
{
    const uint16_t length = U16At(base, element);
    if (length > kMaxNameLength)
    {
        ReportOffset("CCollectionHandle::GetNamedElement()", uint64_t(element) + 8 + length,
                     uint64_t(element) + 8 + kMaxNameLength);
        return NameMatch::Damaged;
    }
    if (length != key.Length())
        return NameMatch::No;
    // A stored hash of 0 means that none was recorded, so it is computed from the text.
    uint16_t hash = U16At(base, element + 4);
    if (hash == 0)
        hash = ob::ShortString::Hash(base + element + 8, length);
    if (hash != keyHash)
        return NameMatch::No;
    // Equal length and hash only narrow the choice; the text decides. A matching name in a record
    // that would not read back counts as No, so the search continues behind it.
    return std::memcmp(base + element + 8, key.c_str(), length) == 0 && NameRecordReads(base, element, length)
               ? NameMatch::Yes
               : NameMatch::No;
}

} // namespace image_read

using namespace image_read;

namespace
{

// Smaller collections are walked: a few 8-byte reads cost less than the index's lock.
constexpr uint32_t kIndexedFrom = 16;

uint16_t StoredNameHash(const uint8_t* base, uint32_t element, uint16_t length)
{
    const uint16_t hash = U16At(base, element + 4);
    return hash != 0 ? hash : ob::ShortString::Hash(base + element + 8, length);
}

// Checks the collection as the walk would (silently) and indexes its names. A collection the walk
// would report on is left unusable, so that look-ups in it walk and report as they always did.
NameIndex BuildNameIndex(const DescriptionImage& image, uint32_t header, uint32_t kindNumber)
{
    NameIndex index;
    const auto kind = static_cast<DescrKind>(kindNumber);
    const uint8_t* base = image.Data();
    const uint64_t headerEnd = uint64_t(header) + kCollectionHeaderSize;
    if (headerEnd > image.Size())
        return index;
    const uint32_t size = U32At(base, header + 4);
    const uint32_t count = U32At(base, header);
    if (size < kCollectionHeaderSize || uint64_t(header) + size > image.Size() ||
        headerEnd + uint64_t(count) * Kind(kind).m_FixedSize > uint64_t(header) + size)
        return index;
    // From here on the count is known to fit the collection, so the reservations below are bounded
    // by the image's size.
    index.count = count;
    index.end = header + size;
    // The table is a power of two so that a mask can replace the division, and at least twice the
    // count so that empty slots remain and probing ends. 16 elements give 32 slots and mask 31; 20
    // elements give 64 slots and mask 63.
    uint32_t slots = 1;
    while (slots < 2 * count)
        slots <<= 1;
    index.mask = slots - 1;
    index.slots.resize(slots);
    index.offsets.reserve(count);
    index.ends.reserve(count);
    uint32_t at = static_cast<uint32_t>(headerEnd);
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t next = 0;
        uint64_t requested = 0;
        // A fresh index is returned instead of the partly filled one, so no half-built table can
        // be used.
        if (!ElementEndQuiet(base, at, index.end, kind, next, requested))
            return NameIndex{};
        const uint16_t length = U16At(base, at);
        if (length > kMaxNameLength)
            return NameIndex{};
        const uint16_t hash = StoredNameHash(base, at, length);
        uint32_t slot = hash & index.mask;
        // Collisions move on to the next slot. Of two elements with the same name the earlier one
        // is met first when probing, so the index gives the same answer as a walk from the front.
        while (index.slots[slot].element != 0)
            slot = (slot + 1) & index.mask;
        // The element number is stored plus one, because 0 marks an empty slot.
        index.slots[slot] = {i + 1, hash, length};
        index.offsets.push_back(at);
        index.ends.push_back(next);
        at = next;
    }
    index.usable = true;
    return index;
}

} // namespace

// ---- DescrRecord

std::span<const uint8_t> DescrRecord::Bytes() const
{
    if (!m_Image)
        return {};
    uint32_t end = 0;
    // The end is worked out afresh, as the record's bytes include its nested collections and not
    // just the fixed part.
    if (!ElementEnd(m_Image->Data(), m_Offset, m_End, m_Kind, end))
        return {};
    return {m_Image->Data() + m_Offset, end - m_Offset};
}

bool DescrRecord::HasField(const FieldDef& field, uint32_t width) const
{
    // Lookups only answer elements whose fixed part lies inside the image; this keeps a record
    // built by hand just as safe.
    return m_Image && field.m_Offset + width <= game::Kind(m_Kind).m_FixedSize &&
           uint64_t(m_Offset) + field.m_Offset + width <= m_End && m_End <= m_Image->Size();
}

uint32_t DescrRecord::U32(const FieldDef& field) const
{
    // An unreadable field gives 0, which the caller cannot tell from a stored 0.
    return HasField(field, 4) ? U32At(m_Image->Data(), m_Offset + field.m_Offset) : 0;
}

int32_t DescrRecord::I32(const FieldDef& field) const
{
    return static_cast<int32_t>(U32(field));
}

float DescrRecord::Float(const FieldDef& field) const
{
    const uint32_t bits = U32(field);
    float v;
    // The bits are copied because reading an integer through a float pointer would break the
    // aliasing rules. An unreadable field gives 0.0.
    std::memcpy(&v, &bits, 4);
    return v;
}

bool DescrRecord::Bool(const FieldDef& field) const
{
    return HasField(field, 1) && m_Image->Data()[m_Offset + field.m_Offset] != 0;
}

ob::ShortString DescrRecord::String(const FieldDef& field) const
{
    ob::ShortString out;
    if (HasField(field, kStringRecordSize))
        out.ReadStored(m_Image->Data() + m_Offset + field.m_Offset, kStringRecordSize);
    return out;
}

ob::ShortString DescrRecord::Name() const
{
    if (!game::Kind(m_Kind).m_HasName)
        return {};
    // In kinds that have a name, its string record is the first thing in the element, so a field
    // at offset 0 describes it.
    return String(FieldDef{"", 0, FieldType::String});
}

CCollectionHandle DescrRecord::Nested(uint32_t index) const
{
    return CCollectionHeaderIteration::GetCollectionHeader(*this, index);
}

// ---- CCollectionHandle

CCollectionHandle CCollectionHandle::Root(ImagePtr image)
{
    CCollectionHandle root;
    if (!image)
        return root;
    // The size must be read before the next line moves the pointer away.
    root.m_Limit = image->Size();
    root.m_Image = std::move(image);
    root.m_IsRoot = true;
    return root;
}

CCollectionHandle CCollectionHandle::RootCollection(uint32_t root) const
{
    if (!m_Image || !m_IsRoot || root >= kRootCount)
        return {};
    // The position is remembered after the first walk. A failed walk leaves it unknown, so the
    // next call tries and reports again.
    uint32_t& position = m_RootPositions[root];
    if (position == kUnknown)
    {
        CCollectionIter iter(m_Image, 0, m_Image->Size());
        // The root collections lie one after another from offset 0, so root 2 is reached by
        // skipping two sizes. The header reached is not checked here but when the returned handle
        // reads it.
        if (!iter.Step(root))
            return {};
        position = iter.Header();
    }
    return CCollectionHandle(m_Image, position, m_Image->Size(), kRootKinds[root]);
}

DescrRecord CCollectionHandle::GetNamedElement(uint32_t root, const ob::ShortString& key) const
{
    const CCollectionHandle collection = RootCollection(root);
    if (!collection)
        return {};
    // A name missing from the additional info root is an ordinary result and gives no message;
    // damaged data is still reported.
    return collection.Find(key, root != kRootHintAdditionalInfo);
}

DescrRecord CCollectionHandle::GetNamedElement(const ob::ShortString& key) const
{
    return Find(key, true);
}

DescrRecord CCollectionHandle::FindElement(const ob::ShortString& key) const
{
    return Find(key, false);
}

bool CCollectionHandle::ReadHeader(uint32_t& count, uint32_t& end) const
{
    // A root handle stands for the whole image and has no header of its own, so it counts as empty
    // here and its size is 0.
    return m_Image && !m_IsRoot && CheckCollection(m_Image->Data(), m_Header, m_Limit, m_Kind, count, end);
}

uint32_t CCollectionHandle::GetSize() const
{
    uint32_t count = 0, end = 0;
    return ReadHeader(count, end) ? count : 0;
}

DescrRecord CCollectionHandle::Find(const ob::ShortString& key, bool logMissing) const
{
    uint32_t count = 0, end = 0;
    if (!ReadHeader(count, end) || !game::Kind(m_Kind).m_HasName)
        return {};
    const uint8_t* base = m_Image->Data();
    const uint16_t keyHash = KeyHash(key);
    const uint32_t fixed = game::Kind(m_Kind).m_FixedSize;
    uint32_t at = m_Header + kCollectionHeaderSize;
    const NameIndex* index = nullptr;
    if (count >= kIndexedFrom)
    {
        index = &m_Image->Index(m_Header, static_cast<uint32_t>(m_Kind), &BuildNameIndex);
        // The index was checked against the whole image, while this handle may have a narrower
        // limit. Unless count and end agree with the header just read, the walk takes over.
        if (!index->usable || index->count != count || index->end != end)
            index = nullptr;
    }
    if (index)
    {
        // The loop needs no counter: the table is at least half empty, so probing reaches an empty
        // slot, which means that the name is absent.
        for (uint32_t slot = keyHash & index->mask;; slot = (slot + 1) & index->mask)
        {
            const NameIndex::Slot& entry = index->slots[slot];
            if (entry.element == 0)
                break;
            if (entry.hash != keyHash || entry.length != key.Length())
                continue;
            const uint32_t element = entry.element - 1;
            const uint32_t offset = index->offsets[element];
            if (std::memcmp(base + offset + 8, key.c_str(), key.Length()) == 0 &&
                NameRecordReads(base, offset, entry.length))
                return DescrRecord(m_Image, offset, index->ends[element], m_Kind);
        }
    }
    else if (game::Kind(m_Kind).m_NestedCount == 0)
    {
        // Elements of one length: CheckCollection saw that count of them fit. A name record
        // begins {u16 length, u16 capacity, u16 hash, u16 0}; one 8-byte read compares length
        // and hash at once, and only a stored hash of 0 or a damaged length needs more.
        const uint64_t want = uint64_t(key.Length()) | uint64_t(keyHash) << 32;
        // The mask drops the capacity and the last u16. A key of length 5 with hash 0x1234 gives
        // want = 0x0000123400000005, which relies on little-endian order in the 8 bytes read.
        constexpr uint64_t kLengthAndHash = 0x0000FFFF0000FFFFull;
        for (uint32_t i = 0; i < count; ++i, at += fixed)
        {
            uint64_t head;
            std::memcpy(&head, base + at, 8);
            if ((head & kLengthAndHash) == want)
            {
                if (std::memcmp(base + at + 8, key.c_str(), key.Length()) == 0 &&
                    NameRecordReads(base, at, key.Length()))
                    return DescrRecord(m_Image, at, at + fixed, m_Kind);
                // Length and hash were equal, so the slower comparison below could add nothing.
                continue;
            }
            const uint32_t length = static_cast<uint32_t>(head & 0xFFFF);
            // Two cases are left for CompareName: a length beyond the maximum, which it reports,
            // and an equal length without a stored hash, which it computes. Other elements differ
            // for certain and are skipped.
            if (length > kMaxNameLength || (length == key.Length() && (head >> 32 & 0xFFFF) == 0))
            {
                switch (CompareName(base, at, key, keyHash))
                {
                case NameMatch::Yes:
                    return DescrRecord(m_Image, at, at + fixed, m_Kind);
                case NameMatch::Damaged:
                    return {};
                case NameMatch::No:
                    // Leaves only the switch; the loop goes on with the next element.
                    break;
                }
            }
        }
    }
    else
    {
        // Nested collections make the elements differ in length, so the next one is found only by
        // measuring the current one, and a damaged element ends the search.
        for (uint32_t i = 0; i < count; ++i)
        {
            uint32_t next = 0;
            if (!ElementEnd(base, at, end, m_Kind, next))
                return {};
            switch (CompareName(base, at, key, keyHash))
            {
            case NameMatch::Yes:
                return DescrRecord(m_Image, at, next, m_Kind);
            case NameMatch::Damaged:
                return {};
            case NameMatch::No:
                break;
            }
            at = next;
        }
    }
    // Reached only when the search ran to its end. The returns on damage skip this, so a broken
    // collection is not also reported as a missing name.
    if (logMissing)
        DataMessage("CCollectionHandle::GetNamedElement()", "Couldn't find element '%s' in collection",
                    key.c_str());
    return {};
}

// ---- CCollectionIter

bool CCollectionIter::Step(uint32_t n)
{
    // Two offsets move together: m_Header is the place in the image and m_Running the distance
    // walked, which is held against m_MaxOffset. With n = 0 nothing is read and the result is
    // true.
    for (uint32_t i = 0; i < n; ++i)
    {
        const uint64_t headerEnd = uint64_t(m_Header) + kCollectionHeaderSize;
        if (headerEnd > m_Image->Size())
        {
            image_read::ReportOffset("CCollectionIter::operator++", headerEnd, m_MaxOffset);
            return false;
        }
        const uint32_t size = image_read::U32At(m_Image->Data(), m_Header + 4);
        const uint64_t next = uint64_t(m_Running) + size;
        // A size below the header's would let the walk stand still or land inside a header. The
        // other two tests keep it within its own region and within the image.
        if (size < kCollectionHeaderSize || next > m_MaxOffset || uint64_t(m_Header) + size > m_Image->Size())
        {
            image_read::ReportOffset("CCollectionIter::operator++", next, m_MaxOffset);
            return false;
        }
        // Both offsets change only after the checks, so a failed step leaves the iterator on the
        // last good header.
        m_Header += size;
        m_Running = static_cast<uint32_t>(next);
    }
    return true;
}

// ---- CCollectionElementIter

bool CCollectionElementIter::Advance(uint32_t index)
{
    // The walk starts at the first element on each call, so reaching index n measures n + 1
    // elements and a loop over indexes grows with the square of the count. On failure m_Current
    // keeps its former value.
    uint32_t count = 0, end = 0;
    if (!m_Collection.ReadHeader(count, end))
        return false;
    if (index >= count)
    {
        DataMessage("CCollectionElementIter::Advance()",
                    "Out of bounds; requested index: %u, elements count: %u", index, count);
        return false;
    }
    const uint8_t* base = m_Collection.Image()->Data();
    const DescrKind kind = m_Collection.ElementKind();
    uint32_t at = m_Collection.HeaderOffset() + kCollectionHeaderSize;
    // No end condition is needed: index is below count, so the loop returns at that element or at
    // one that does not fit.
    for (uint32_t i = 0;; ++i)
    {
        uint32_t next = 0;
        if (!ElementEnd(base, at, end, kind, next))
            return false;
        if (i == index)
        {
            m_Current = DescrRecord(m_Collection.Image(), at, next, kind);
            return true;
        }
        at = next;
    }
}

// ---- CCollectionHeaderIteration

CCollectionHandle CCollectionHeaderIteration::GetCollectionHeader(const DescrRecord& element, uint32_t index)
{
    if (!element)
        return {};
    const KindInfo& info = Kind(element.Kind());
    if (index >= info.m_NestedCount)
    {
        DataMessage("CCollectionHeaderIteration::GetCollectionHeader()",
                    "Out of bounds; requested collection %u, total collectionss %u", index,
                    info.m_NestedCount);
        return {};
    }
    // The record's region ends at the element's end, so the walk stays inside the element.
    const std::span<const uint8_t> bytes = element.Bytes();
    // Also covers an element whose end could not be found; that was reported while measuring it.
    if (bytes.empty())
        return {};
    // For an element at 100 with a fixed part of 40 bytes and nested sizes 8 and 56, this is 204.
    // The walk then starts at 140 with a maximum of 64, and index 1 gives the header at 148.
    const uint32_t elementEnd = element.Offset() + static_cast<uint32_t>(bytes.size());
    // The walk's running offset counts from the first nested header, so its maximum is the
    // element's nested part.
    CCollectionIter nested(element.Image(), element.Offset() + info.m_FixedSize,
                           elementEnd - element.Offset() - info.m_FixedSize);
    if (!nested.Step(index))
        return {};
    // The element's end becomes the new handle's limit, so a damaged nested size cannot reach into
    // the next element.
    return CCollectionHandle(element.Image(), nested.Header(), elementEnd, info.m_Nested[index]);
}

} // namespace game
