// Particle descriptions, as XML (first input byte even) or as the stored record (odd): a record
// that reads writes back to bytes that read to the same record, and an XML description's record
// reads back.

#include "engine/graphics/ParticleDesc.h"
#include "engine/misc/anim/ParticleXml.h"
#include "fuzz/FuzzCheck.h"

#include <vector>

using ob::graphics::ParticleDesc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool record = data[0] & 1;
    const std::vector<uint8_t> bytes(data + 1, data + size);
    if (record)
    {
        ParticleDesc desc;
        if (!desc.Read(bytes.data(), bytes.size()))
            return 0;
        const auto written = desc.Bytes();
        ParticleDesc again;
        FUZZ_CHECK(again.Read(written.data(), written.size()));
        FUZZ_CHECK(again.Bytes() == written);
        return 0;
    }
    auto desc = ob::res::ReadParticleXml(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!desc)
        return 0;
    const auto written = desc->Bytes();
    ParticleDesc again;
    FUZZ_CHECK(again.Read(written.data(), written.size()));
    FUZZ_CHECK(again.Bytes() == written);
    return 0;
}
