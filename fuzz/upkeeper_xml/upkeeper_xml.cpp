// Upkeeper's configuration document: whatever loads saves to a text that loads again to a document
// that saves to the same bytes, and every child is found by its decoded name.

#include "Upkeeper/XmlDocument.h"
#include "fuzz/FuzzCheck.h"

#include <string>

namespace
{

void CheckFindChild(const XmlElement& element, int depth)
{
    for (size_t i = 0; i < element.m_Children.size(); ++i)
    {
        const XmlElement& child = *element.m_Children[i];
        const int found = element.FindChild(DecodeEntities(child.m_Name));
        FUZZ_CHECK(found >= 0 && found <= static_cast<int>(i));
        FUZZ_CHECK(DecodeEntities(element.m_Children[size_t(found)]->m_Name) == DecodeEntities(child.m_Name));
        if (depth < 32)
            CheckFindChild(child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XmlDocument first;
    first.Parse(std::string(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(first.Root() != nullptr);
    if (first.LoadState() != kXmlLoaded)
        return 0;
    CheckFindChild(*first.Root(), 0);
    const std::string saved = first.Write();
    XmlDocument second;
    second.Parse(saved);
    if (second.LoadState() != kXmlLoaded)
    {
        std::fprintf(stderr, "saved text no longer loads (state %d):\n%s\n", second.LoadState(),
                     saved.c_str());
        std::abort();
    }
    const std::string again = second.Write();
    if (again != saved)
    {
        std::fprintf(stderr, "saved:\n%s\nsaved again:\n%s\n", saved.c_str(), again.c_str());
        std::abort();
    }
    return 0;
}
