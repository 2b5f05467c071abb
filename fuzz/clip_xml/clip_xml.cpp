// Clip XML: whatever the parser accepts becomes a block that validates and decodes.

#include "engine/misc/anim/ClipData.h"
#include "engine/misc/anim/ClipsXmlParser.h"
#include "fuzz/FuzzCheck.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace ob::misc::anim;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The copy is a heap buffer of exactly the input's size with no terminator after it, so the
    // parser has to work from the length alone.
    const std::vector<char> text(data, data + size);
    std::vector<uint8_t> block;
    if (!ClipsXmlParser(text.data(), text.size(), block))
        return 0;
    std::string error;
    ClipDocument document;
    // The block comes from the parser itself, so a failed read is a broken promise rather than a
    // rejected input, and the reader's reason is printed before aborting.
    if (!ReadClipData(block.data(), block.size(), document, error))
    {
        std::fprintf(stderr, "parsed block does not read back: %s\n", error.c_str());
        std::abort();
    }
    FUZZ_CHECK(WriteClipData(document) == block);
    return 0;
}
