#pragma once
// Self-loading data: the XML reader's callbacks become calls on a stack of handler objects, so a
// data class reads its own element and hands child elements to sub-objects.

#include "engine/ObString.h"
#include "engine/core/XmlParse.h"
#include "engine/fs/FileBuffer.h"

#include <cstdint>

namespace ob::res
{

class CXmlSelfLoadedData;

struct XmlHandlerEntry
{
    CXmlSelfLoadedData* handler = nullptr;
    ob::ShortString name; // the element the handler is bound to
};

class CXmlSelfLoadedData
{
public:
    virtual ~CXmlSelfLoadedData() = default;

    // A child element of the handled element started. Set entry.handler (and entry.name to the
    // child's name) to take the child, or leave it null to skip it with everything inside.
    virtual bool OnElement(ob::core::XmlElementRecord* stack, int level, XmlHandlerEntry& entry);
    virtual bool OnAttribute(ob::core::XmlElementRecord* stack, int level, const ob::core::XmlText& name,
                             const ob::core::XmlText& value, bool utf8);
    virtual bool OnElementEnd();
    virtual bool OnChildEnd(const XmlHandlerEntry& child);

    // Parses the buffer's XML with this object as the root handler: the root is bound to the first
    // element (at any depth) named rootName, or to the document itself when rootName is empty.
    // 0, or 0x80000006 for no data or a syntax error. A handler that stops the parse is no failure.
    uint32_t LoadFromXml(const ob::ShortString& rootName, const ob::fs::FileBuffer* data);
};

// Compares an XML byte range with a C string exactly (same length, same bytes).
bool XmlTextEquals(const ob::core::XmlText& text, const char* literal);

} // namespace ob::res
