// The engine's XML reader, under every document of the engine (templates, fonts, clips, settings):
// names, values and texts it reports lie inside the input or its own decoded buffer, and the depth
// it reports stays within its stack.

#include "engine/core/XmlParse.h"
#include "fuzz/FuzzCheck.h"

#include <vector>

using namespace ob::core;

namespace
{

volatile uint8_t g_Sum = 0;

void Touch(const char* p, uint32_t n)
{
    FUZZ_CHECK(n == 0 || p != nullptr);
    for (uint32_t i = 0; i < n; ++i)
        g_Sum = g_Sum + static_cast<uint8_t>(p[i]);
}

bool OnStart(void*, XmlElementRecord* stack, int depth)
{
    FUZZ_CHECK(depth >= 0 && depth < kXmlStackDepth);
    Touch(stack[depth].m_Name, stack[depth].m_NameLength);
    return true;
}

bool OnAttribute(void*, XmlElementRecord* stack, int depth, const XmlText& name, const XmlText& value, bool)
{
    FUZZ_CHECK(depth >= 0 && depth < kXmlStackDepth);
    Touch(stack[depth].m_Name, stack[depth].m_NameLength);
    Touch(name.m_Data, name.m_Length);
    Touch(value.m_Data, value.m_Length);
    return true;
}

bool OnDepth(void*, XmlElementRecord*, int depth)
{
    FUZZ_CHECK(depth >= 0 && depth < kXmlStackDepth);
    return true;
}

bool OnText(void*, XmlElementRecord* stack, int depth, bool)
{
    FUZZ_CHECK(depth >= 0 && depth < kXmlStackDepth);
    Touch(stack[depth].m_Text, stack[depth].m_TextLength);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<char> text(data, data + size);
    XmlParse(text.data(), text.size(), nullptr, OnStart, OnAttribute, OnDepth, OnDepth, OnText);
    return 0;
}
