/*
 * Turns the parser's start, attribute and end callbacks into calls on the innermost handler
 * object. LoadFromXml keeps a LoadContext for one parse: one stack holds the handlers now reading,
 * the other a flag for each open element below the root. Nothing is delivered until the root is
 * bound, and a handler stops the parse by returning false from OnElement or OnAttribute.
 */
#include "engine/res/CXmlSelfLoadedData.h"

#include "engine/fs/FileBuffer.h"
#include "engine/res/ResultCodes.h"

#include <cstring>
#include <vector>

namespace ob::res
{

using ob::core::XmlElementRecord;
using ob::core::XmlText;

bool CXmlSelfLoadedData::OnElement(XmlElementRecord*, int, XmlHandlerEntry&)
{
    return true;
}

bool CXmlSelfLoadedData::OnAttribute(XmlElementRecord*, int, const XmlText&, const XmlText&, bool)
{
    return true;
}

bool CXmlSelfLoadedData::OnElementEnd()
{
    return true;
}

bool CXmlSelfLoadedData::OnChildEnd(const XmlHandlerEntry&)
{
    return true;
}

bool XmlTextEquals(const XmlText& text, const char* literal)
{
    const size_t n = std::strlen(literal);
    return text.m_Length == n && (n == 0 || std::memcmp(text.m_Data, literal, n) == 0);
}

namespace
{

struct LoadContext
{
    XmlHandlerEntry root;
    std::vector<XmlHandlerEntry> handlers;
    std::vector<bool> handled; // one per open element: whether a handler reads it
};

bool SameName(const XmlElementRecord& element, const ob::ShortString& name)
{
    return element.m_NameLength == name.Length() &&
           (name.Length() == 0 || std::memcmp(element.m_Name, name.c_str(), name.Length()) == 0);
}

bool OnStart(void* context, XmlElementRecord* stack, int depth)
{
    auto& c = *static_cast<LoadContext*>(context);
    // No root is bound yet, or the last one has ended. A later element of the same name binds the
    // root again, which lets a description try one profile element after another.
    if (c.handlers.empty())
    {
        const bool isRoot = SameName(stack[depth], c.root.name);
        if (isRoot)
            c.handlers.push_back(c.root);
        c.handled.push_back(isRoot);
        return true;
    }
    // Nothing inside a skipped element is offered to a handler, but its flag is still pushed
    // because OnEnd pops one per element.
    if (c.handled.empty() || !c.handled.back())
    {
        c.handled.push_back(false);
        return true;
    }
    XmlHandlerEntry entry;
    if (!c.handlers.back().handler->OnElement(stack, depth, entry))
        return false;
    const bool taken = entry.handler != nullptr;
    if (taken)
        c.handlers.push_back(entry);
    c.handled.push_back(taken);
    return true;
}

bool OnAttr(void* context, XmlElementRecord* stack, int depth, const XmlText& name, const XmlText& value,
            bool utf8)
{
    auto& c = *static_cast<LoadContext*>(context);
    if (c.handlers.empty())
        return true;
    if (c.handled.empty())
        return false;
    if (c.handled.back())
        return c.handlers.back().handler->OnAttribute(stack, depth, name, value, utf8);
    return true;
}

bool OnEnd(void* context, XmlElementRecord* stack, int depth)
{
    auto& c = *static_cast<LoadContext*>(context);
    if (c.handlers.empty())
        return true;
    bool result = true;
    // The name alone does not end a handler: a skipped child may share it, and its false flag then
    // leaves the handler in place.
    if (SameName(stack[depth], c.handlers.back().name))
    {
        if (c.handled.empty())
            return false;
        if (c.handled.back())
        {
            // Copied before the pop, since OnChildEnd still needs the entry. For a child the
            // parent's answer decides whether parsing goes on; for the root, endResult does.
            const XmlHandlerEntry ended = c.handlers.back();
            const bool endResult = ended.handler->OnElementEnd();
            c.handlers.pop_back();
            result = c.handlers.empty() ? endResult : c.handlers.back().handler->OnChildEnd(ended);
        }
    }
    if (!c.handled.empty())
        c.handled.pop_back();
    return result;
}

} // namespace

uint32_t CXmlSelfLoadedData::LoadFromXml(const ob::ShortString& rootName, const ob::fs::FileBuffer* data)
{
    if (data == nullptr || data->m_Data == nullptr || data->m_Size == 0)
        return kResBadData;
    LoadContext c;
    c.root.handler = this;
    c.root.name = rootName;
    // Bound to the document, the handler meets the top element through OnElement. No closing
    // element matches its empty name, so its OnElementEnd is not called.
    if (rootName.Empty())
    {
        c.handlers.push_back(c.root);
        c.handled.push_back(true);
    }
    const bool ok = ob::core::XmlParse(reinterpret_cast<const char*>(data->m_Data), data->m_Size, &c, OnStart,
                                       OnAttr, nullptr, OnEnd, nullptr);
    return ok ? kResOk : kResBadData;
}

} // namespace ob::res
