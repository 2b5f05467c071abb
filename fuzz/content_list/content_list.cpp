// Download manager content lists: a list that parses names no file outside the download and
// install folders.

#include "downloadmgr/src/Content.h"
#include "fuzz/FuzzCheck.h"

#include <string>

namespace
{

// Judges the text alone and resolves nothing: one component equal to ".." fails the path even if
// the whole would end up inside. For "a/../b" the first pass sees "a", the second starts at 2,
// ends at 4 and finds "..", so the answer is false; "a..b/c" passes.
bool StaysInside(const std::string& path)
{
    if (path.empty())
        return true;
    if (path[0] == '/' || path[0] == '\\')
        return false;
    size_t start = 0;
    for (;;)
    {
        const size_t end = path.find_first_of("/\\", start);
        // Without a further separator the length is npos, so the last component, the file name, is
        // tested too before the loop ends.
        if (path.substr(start, end == std::string::npos ? end : end - start) == "..")
            return false;
        if (end == std::string::npos)
            return true;
        start = end + 1;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The result is dropped: this call is only run for crashes, on every input, including those
    // the list parser refuses below.
    downloadmgr::ParseContentVersion(text);
    downloadmgr::Content content;
    if (!downloadmgr::ParseContentList(text, content))
        return 0;
    for (const auto& [name, files] : content.items)
        for (const downloadmgr::ContentFile& file : files)
        {
            const std::string path = file.GetRelativePath().GetUtf8CStr();
            if (!StaysInside(path))
            {
                std::fprintf(stderr, "item '%s' leaves its folder: '%s'\n", name.c_str(), path.c_str());
                std::abort();
            }
        }
    return 0;
}
