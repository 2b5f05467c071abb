#pragma once
// The engine's XML reader: one pass over a memory buffer, reporting what it meets to callbacks.
// It builds no tree and copies nothing except values and texts holding entities.
//
// Accepted: a prolog that mentions "xml", elements with quoted attributes, empty-element tags,
// comments, leaf texts, the five predefined entities and one- or two-digit character references.
// Closing tags are not matched against their start tags.

#include <cstddef>
#include <cstdint>

namespace ob::core
{

// One nesting level of the element stack.
struct XmlElementRecord
{
    const char* m_Name = nullptr; // inside the caller's buffer, not zero-terminated
    uint32_t m_NameLength = 0;
    // Owned by the callbacks (the reader never touches them): per-element state of the caller.
    void* m_User[3] = {nullptr, nullptr, nullptr};
    const char* m_Text = nullptr; // start of the element's text; null when there is none to report
    uint32_t m_TextLength = 0;
};

inline constexpr int kXmlStackDepth = 64;

// A run of bytes without terminator (an attribute name or value).
struct XmlText
{
    const char* m_Data = nullptr;
    uint32_t m_Length = 0;
};

// Every callback returns true to go on, false to stop the reading (XmlParse then answers true).
using XmlElementStartFn = bool (*)(void* context, XmlElementRecord* stack, int depth);
using XmlAttributeFn = bool (*)(void* context, XmlElementRecord* stack, int depth, const XmlText& name,
                                const XmlText& value, bool utf8);
using XmlStartTagEndFn = bool (*)(void* context, XmlElementRecord* stack, int depth);
using XmlElementEndFn = bool (*)(void* context, XmlElementRecord* stack, int depth);
// Called before the element's end when it had neither a child nor a comment; the text is in the record.
using XmlTextFn = bool (*)(void* context, XmlElementRecord* stack, int depth, bool utf8);

// Reads the buffer (no terminator needed). True when it was read to its end or a callback stopped
// it; false when the text is malformed: no '>' at all, a first '>' beyond 255 bytes, a prolog
// without "xml", the end inside a tag, a quoted value or a comment, a '/' in a start tag not
// followed by '>', more than 64 levels, or more closing tags than start tags.
// Values and texts holding '&' are decoded into a buffer owned by the call, valid only until the
// callback that receives them returns; a decoded text is followed by a zero byte.
// Any callback may be null.
bool XmlParse(const char* buffer, size_t length, void* context, XmlElementStartFn onElementStart,
              XmlAttributeFn onAttribute, XmlStartTagEndFn onStartTagEnd, XmlElementEndFn onElementEnd,
              XmlTextFn onText);

} // namespace ob::core
