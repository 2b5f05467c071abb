// Packaged clip data ("_b_" blocks): a block that validates decodes, and what the writer makes of
// the decoded document validates and decodes to a document the writer writes to the same bytes.

#include "engine/misc/anim/ClipData.h"
#include "fuzz/FuzzCheck.h"

#include <string>
#include <vector>

using namespace ob::misc::anim;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    std::vector<ClipRecordView> records;
    if (!ValidateClipData(bytes.data(), bytes.size(), error, &records))
        return 0;
    for (const ClipRecordView& r : records)
    {
        FUZZ_CHECK(r.m_Data >= bytes.data() && r.m_Data + r.m_Size <= bytes.data() + bytes.size());
        ClipNode node;
        r.Read(node);
    }
    ClipDocument document;
    if (!ReadClipData(bytes.data(), bytes.size(), document, error))
        return 0;
    const std::vector<uint8_t> written = WriteClipData(document);
    FUZZ_CHECK(written.size() == document.StoredSize());
    ClipDocument again;
    if (!ReadClipData(written.data(), written.size(), again, error))
    {
        std::fprintf(stderr, "written block does not read back: %s\n", error.c_str());
        std::abort();
    }
    FUZZ_CHECK(WriteClipData(again) == written);
    return 0;
}
