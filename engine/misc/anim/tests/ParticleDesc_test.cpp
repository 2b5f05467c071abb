// The particle description record, its XML reader and the particles factory with the reader
// registered: golden bytes, value forms, the packager and corrupt "_b_" records.

#include "engine/graphics/ParticleDesc.h"
#include "engine/misc/anim/ParticleXml.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CPackage.h"
#include "engine/res/CParticlesFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CXmlAssetDesc.h"
#include "engine/res/ResultCodes.h"
#include "testing/ByteBuilder.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"
#include "tools/packager/PackageBuilder.h"
#include "tools/packager/PackagerFactories.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

using namespace ob::res;
using ob::graphics::ParticleDesc;
using testing_support::ByteBuilder;

namespace
{

// The attribute values are binary fractions or integers that a float holds exactly, so the parsed
// record can be compared byte for byte. The colours are signed decimals of 32-bit words with alpha
// on top: -1 is 0xFFFFFFFF, 16711680 is 0x00FF0000 (red, alpha 0), -16777216 is 0xFF000000 (black,
// alpha 255) and 33554431 is 0x01FFFFFF (white, alpha 1).
const char* kEveryAttribute = R"(<?xml version="1.0" encoding="utf-8"?>
<particle id="ignored" pos="1.5 -2" direction="0.25" spread="1" start_speed_max="100" start_speed_min="50"
  rad_acc_max="3" rad_acc_min="-3" tang_acc_max="4" tang_acc_min="-4" grav_max="9.5" grav_min="1"
  wind_max="7" wind_min="2" life_time_max="2000" life_time_min="1000" max_life_particles="300"
  emission="25.5" system_life_time="5000" flags="2560" wind_direction="0.5" emiter_type="1"
  emiter_size="20 10" emiter_angle="0.125" spin="0 1 2 0.5 0.25" size="1 2 0.5 0.75 0.125"
  start_color="-1" mid_color="16711680" end_color="-16777216" var_color="33554431" base_var_color="0"
  tex_id="spark"/>)";

// Appends a string as the record stores it: length, capacity 88, hash and a zero word, two bytes
// each, then 88 bytes of text, 96 in all. "fire" therefore starts with a length of 4 and a
// capacity of 88.
ByteBuilder& Name(ByteBuilder& b, const std::string& text)
{
    const uint16_t hash = ob::ShortString::Hash(text.data(), text.size());
    return b.U16(static_cast<uint16_t>(text.size())).U16(88).U16(hash).U16(0).FixedText(text, 88);
}

// A colour takes 8 bytes, since each channel is widened to 16 bits in the order red, green, blue,
// alpha.
ByteBuilder& Colour(ByteBuilder& b, int16_t r, int16_t g, int16_t bl, int16_t a)
{
    return b.U16(static_cast<uint16_t>(r))
        .U16(static_cast<uint16_t>(g))
        .U16(static_cast<uint16_t>(bl))
        .U16(static_cast<uint16_t>(a));
}

// Builds the expected 384 bytes by hand, independently of ParticleDesc, so a change of field order
// or width shows up as a mismatch. Only the id varies; the rest mirrors kEveryAttribute. The
// offsets other tests use follow from this order: the id fills 0 to 95, and the texture name
// starts at 288.
std::vector<uint8_t> Golden(const std::string& id)
{
    ByteBuilder b;
    Name(b, id);
    b.F32(1.5f).F32(-2.0f).F32(0.25f).F32(1.0f).F32(100).F32(50).F32(3).F32(-3).F32(4).F32(-4).F32(9.5f).F32(
        1);
    // The 0.0001 after the emission has no attribute in the XML. It lands at offset 168: 96 for
    // the id, 48 for twelve floats, then 24 for wind, life times, particle cap and emission.
    b.F32(7).F32(2).F32(2000).F32(1000).I32(300).F32(25.5f).F32(0.0001f).F32(5000).I32(2560).F32(0.5f).I32(1);
    b.F32(20).F32(10).F32(0.125f);
    b.F32(0).F32(1).F32(2).F32(0.5f).F32(0.25f);
    b.F32(1).F32(2).F32(0.5f).F32(0.75f).F32(0.125f);
    Colour(b, 255, 255, 255, 255);
    Colour(b, 255, 0, 0, 0);
    Colour(b, 0, 0, 0, 255);
    Colour(b, 255, 255, 255, 1);
    Colour(b, 0, 0, 0, 0);
    // Five colours end at offset 280, and these 8 zero bytes bring the texture name to 288.
    b.Zeros(8);
    Name(b, "spark");
    EXPECT_EQ(b.Size(), 384u);
    return b.Take();
}

// Gives an empty vector when the reader refuses the text, which can't equal a golden record. The
// bytes are copied out because the description is destroyed on return.
std::vector<uint8_t> Packaged(const std::string& xml)
{
    std::unique_ptr<ParticleDesc> desc = ReadParticleXml(xml.data(), xml.size());
    if (!desc)
        return {};
    const auto bytes = desc->Packaged();
    return {bytes.begin(), bytes.end()};
}

// Wraps the attributes in a lone particle element after a prolog, which the reader insists on (see
// DocumentStructure). The attribute text goes in unescaped.
std::unique_ptr<ParticleDesc> Read(const std::string& attributes)
{
    const std::string xml = "<?xml version=\"1.0\"?><particle " + attributes + "/>";
    return ReadParticleXml(xml.data(), xml.size());
}

// Copies the bytes into a new[] array and marks the buffer with the matching heap-array kind. The
// extra byte is not counted in the size, so a consumer has to go by the size given. Nothing here
// frees the container; the tests pass it on to OnNewResource.
CAssetData* HeapData(const std::vector<uint8_t>& bytes)
{
    auto* data = new CAssetData();
    auto* copy = new uint8_t[bytes.size() + 1];
    std::memcpy(copy, bytes.data(), bytes.size());
    data->m_Buffers[0] = {copy, static_cast<uint32_t>(bytes.size()), ob::fs::kFileBufferHeapArray};
    data->m_Count = 1;
    return data;
}

CAssetData* HeapData(const std::string& text)
{
    return HeapData(std::vector<uint8_t>(text.begin(), text.end()));
}

// The file name matters as much as the type: a name starting with "_b_" makes the factory take the
// data as a finished record, while others are parsed as XML.
CXmlAssetDesc* Desc(const char* id, const char* file, const char* type = "ParticlesSystem")
{
    auto* desc = new CCommonAssetDesc(ob::ShortString(type), ob::ShortString(id), ob::ShortString("p"));
    desc->ReleaseProfile();
    desc->m_File.Assign(file);
    return desc;
}

// Copies the block the factory holds under this id, or gives an empty vector if it has none, so a
// missing asset fails the comparison instead of dereferencing null.
std::vector<uint8_t> Held(CParticlesFactory& factory, const char* id)
{
    const ob::fs::FileBuffer* block = factory.FindBlock(ob::ShortString(id));
    if (block == nullptr)
        return {};
    return std::vector<uint8_t>(block->m_Data, block->m_Data + block->m_Size);
}

// The particle services are static to CParticlesFactory, so they are registered before each test
// and replaced with empty ones afterwards; otherwise they would carry over into later tests of the
// process.
class ParticlesFactoryTest : public ::testing::Test
{
protected:
    void SetUp() override { RegisterParticleServices(); }
    void TearDown() override { CParticlesFactory::SetParticleServices({}); }

    // The directory must be declared before the log: the log's path is built from it, and reverse
    // destruction ends the log first.
    testing_support::TempDir m_Dir;
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
};

} // namespace

TEST(ParticleDescFormat, EveryAttributeGivesTheGoldenRecord)
{
    // The expected id is empty although the XML says id="ignored": the reader drops that
    // attribute, and the factory supplies the name later.
    EXPECT_EQ(Packaged(kEveryAttribute), Golden(""));
    // Read is Write's inverse, and the record needs exactly 384 bytes.
    const std::vector<uint8_t> golden = Golden("fire");
    ParticleDesc desc;
    ASSERT_TRUE(desc.Read(golden.data(), golden.size()));
    EXPECT_EQ(desc.m_Id, "fire");
    const auto again = desc.Bytes();
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.end()), golden);
    // One byte short is refused, and the failed read also clears the description: the id that was
    // "fire" is empty afterwards.
    EXPECT_FALSE(desc.Read(golden.data(), 383));
    EXPECT_TRUE(desc.m_Id.Empty());
}

TEST(ParticleDescFormat, DefaultsOfAnEmptyElement)
{
    const std::unique_ptr<ParticleDesc> d = Read("");
    ASSERT_TRUE(d);
    const auto bytes = d->Packaged();
    float reserved = 0;
    // Offset 168 is the float after the emission, which no attribute sets, so it has to hold
    // 0.0001 even for an empty element.
    std::memcpy(&reserved, bytes.data() + 168, 4);
    EXPECT_EQ(reserved, 0.0001f);
    // Absent colours default to opaque white, unlike an empty colour attribute, which gives all
    // zeros (see ValueForms).
    EXPECT_EQ(d->m_StartColor, (ob::misc::Color{255, 255, 255, 255}));
    EXPECT_EQ(d->m_BaseVarColor, (ob::misc::Color{255, 255, 255, 255}));
    uint16_t capacity = 0;
    // The texture name starts at 288 and its capacity is the second 16-bit word. It must read 88
    // even when there is no texture.
    std::memcpy(&capacity, bytes.data() + 288 + 2, 2);
    EXPECT_EQ(capacity, 88);
}

TEST(ParticleDescFormat, ValueForms)
{
    // Numbers are read as far as they make sense and the tail is ignored: "12abc" gives 12 and
    // "2.5e1z" gives 25. In a list, components that are missing or unreadable stay 0, so "3 x"
    // gives 3 and 0.
    auto d = Read("pos=\"5\" emiter_size=\"3 x\" spin=\"1 2\" flags=\"12abc\" emission=\"2.5e1z\"");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->m_Pos[0], 5.0f);
    EXPECT_EQ(d->m_Pos[1], 0.0f);
    EXPECT_EQ(d->m_EmiterSize[0], 3.0f);
    EXPECT_EQ(d->m_EmiterSize[1], 0.0f);
    EXPECT_EQ(d->m_Spin[1], 2.0f);
    EXPECT_EQ(d->m_Spin[2], 0.0f);
    EXPECT_EQ(d->m_Flags, 12);
    EXPECT_EQ(d->m_Emission, 25.0f);

    struct Case
    {
        const char* text;
        ob::misc::Color expected;
    };
    // Values outside the 32-bit range saturate instead of wrapping. 0x7FFFFFFF splits into alpha
    // 127 with all colour channels 255, and 0x80000000 into alpha 128 with the rest 0.
    const Case kColours[] = {
        {"-1", {255, 255, 255, 255}},
        {"16711680", {255, 0, 0, 0}},
        {"99999999999", {255, 255, 255, 127}}, // saturates at 0x7FFFFFFF
        {"-99999999999", {0, 0, 0, 128}},      // and at 0x80000000
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : kColours)
    {
        d = Read(std::string("start_color=\"") + c.text + "\"");
        ASSERT_TRUE(d);
        EXPECT_EQ(d->m_StartColor, c.expected) << c.text;
    }

    // 100 characters are cut to 87 because the 88-byte text field keeps its last byte for the
    // terminator. That byte, 288 + 8 + 87 = 383, is the very last of the record.
    const std::string longName(100, 'x');
    d = Read("tex_id=\"" + longName + "\"");
    EXPECT_EQ(std::string(d->m_TexId.View()), longName.substr(0, 87));
    const auto bytes = d->Packaged();
    EXPECT_EQ(bytes[288 + 8 + 87], 0);

    // Keys are exact and case-sensitive.
    d = Read("Emission=\"5\" EMISSION=\"6\" Tex_Id=\"a\"");
    EXPECT_EQ(d->m_Emission, 0.0f);
    EXPECT_TRUE(d->m_TexId.Empty());
}

TEST(ParticleDescFormat, DocumentStructure)
{
    // A well-formed document without a particle element gives no description, even if another
    // element carries a known attribute.
    const std::string other = "<?xml version=\"1.0\"?><other emission=\"3\"/>";
    EXPECT_FALSE(ReadParticleXml(other.data(), other.size()));
    // An element nested inside the particle makes the reader refuse the document, although the
    // particle itself was read.
    const std::string after = "<?xml version=\"1.0\"?><particle emission=\"3\"><x/></particle>";
    EXPECT_FALSE(ReadParticleXml(after.data(), after.size()));
    // With two particles the last one wins and starts from defaults: the flags of 1 from the first
    // do not leak into the second.
    const std::string two =
        "<?xml version=\"1.0\"?><r><particle emission=\"3\" flags=\"1\"/><particle emission=\"4\"/></r>";
    auto d = ReadParticleXml(two.data(), two.size());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->m_Emission, 4.0f);
    EXPECT_EQ(d->m_Flags, 0);
    EXPECT_FALSE(ReadParticleXml("<particle/>", 11)); // no prolog: the reader refuses it
}

// German number formatting uses a decimal comma, so a parser that follows the C locale would stop
// at the point and read "1.5" as 1.
TEST(ParticleDescFormat, TheProcessLocaleChangesNothing)
{
    const std::vector<uint8_t> expected = Packaged(kEveryAttribute);
    // setlocale gives null and leaves the locale alone when the name is unknown, so skipping here
    // needs no restore.
    const char* set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (set == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not generated (scripts/install-deps makes it)";
    const std::vector<uint8_t> underComma = Packaged(kEveryAttribute);
    // The locale belongs to the whole process, so it goes back to "C" before anything else runs.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(underComma, expected);
}

TEST_F(ParticlesFactoryTest, XmlIsConvertedAndNamedAfterTheAsset)
{
    CParticlesFactory factory;
    ASSERT_EQ(factory.OnNewResource(Desc("fire", "fire.xml"), HeapData(std::string(kEveryAttribute))),
              kResOk);
    // Here the id is "fire", not empty as in the reader's own output: the factory writes the
    // asset's id into the record it keeps.
    EXPECT_EQ(Held(factory, "fire"), Golden("fire"));
    // The four calls each meet a different outcome: conversion, no particle element, an id already
    // held, and a type other than ParticlesSystem. Only the last logs the invalid asset line,
    // hence the count of 1.
    EXPECT_EQ(
        factory.OnNewResource(Desc("none", "none.xml"), HeapData(std::string("<?xml version=\"1.0\"?><x/>"))),
        kResBadData);
    EXPECT_EQ(factory.OnNewResource(Desc("fire", "fire.xml"), HeapData(std::string(kEveryAttribute))),
              kResDuplicate);
    EXPECT_EQ(factory.OnNewResource(Desc("img", "a.xml", "Image"), HeapData(std::string(kEveryAttribute))),
              kResNotFound);
    EXPECT_EQ(m_Log.Count("CCParticlesFactory::OnNewResource called with invalid asset: "), 1u);
}

TEST_F(ParticlesFactoryTest, CorruptPrebuiltRecordsAreRefused)
{
    std::vector<uint8_t> good = Golden("fire");
    std::vector<uint8_t> shortRecord(good.begin(), good.end() - 1);
    std::vector<uint8_t> longTexture = good;
    // Offset 288 holds the texture name's length, low byte first. 200 exceeds the 88-byte field,
    // so trusting it would read past the end of the record.
    longTexture[288] = 200;
    longTexture[289] = 0;
    std::vector<uint8_t> badCapacity = good;
    // Byte 2 is the low byte of the id's capacity, whose high byte is already 0, so the field
    // changes from 88 to 200. A record is refused unless its stored capacities fit the format,
    // even if the text itself is intact.
    badCapacity[2] = 200;
    CParticlesFactory factory;
    EXPECT_EQ(factory.OnNewResource(Desc("a", "_b_a.xml"), HeapData(shortRecord)), kResBadData);
    EXPECT_EQ(factory.OnNewResource(Desc("b", "_b_b.xml"), HeapData(longTexture)), kResBadData);
    EXPECT_EQ(factory.OnNewResource(Desc("c", "_b_c.xml"), HeapData(badCapacity)), kResBadData);
    EXPECT_EQ(m_Log.Count("Particles 'a' is not a valid particle description"), 1u);
    EXPECT_EQ(m_Log.Count("Particles 'b' is not a valid particle description"), 1u);
    // A refused record leaves nothing behind under its id.
    EXPECT_FALSE(factory.IsLoaded(ob::ShortString("a")));
    // A record that passes is used in place, read-only: the package keeps its buffer.
    auto* lent = new CAssetData();
    // The lent kind means the factory must not free the memory. The vector has to outlive the
    // factory, which holds because it is declared first and so destroyed last.
    lent->m_Buffers[0] = {good.data(), static_cast<uint32_t>(good.size()), ob::fs::kFileBufferLent};
    lent->m_Count = 1;
    ASSERT_EQ(factory.OnNewResource(Desc("d", "_b_d.xml"), lent), kResOk);
    // The same pointer comes back, so nothing was copied. The record still carries the id "fire"
    // although the asset is "d"; the two need not agree for a prebuilt record.
    EXPECT_EQ(factory.FindData(ob::ShortString("d")), good.data());
}

TEST_F(ParticlesFactoryTest, ThePackagerPacksTheRecord)
{
    m_Dir.Write("src/fire.xml", kEveryAttribute);
    m_Dir.Write("src/list.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<package name="fx">
  <profile name="profile1"/>
  <asset id="fire" type="ParticlesSystem"><ParticlesSystem id="profile1" file="fire.xml"/></asset>
</package>)");
    CResourceManager manager;
    std::string error;
    {
        const auto factories = ob::tools::CreatePackagerFactories();
        ASSERT_TRUE(ob::tools::PackFromList(m_Dir / "src/list.xml", m_Dir / "out/fx.pkg", "", error))
            << error;
    }
    // The services are registered again after the packager's factories are destroyed and before
    // the runtime factory is used.
    RegisterParticleServices();
    // The factory is never passed to the manager by hand, yet it receives the record, so it has to
    // exist before the package is registered.
    CParticlesFactory factory;
    ASSERT_EQ(manager.Init(ob::ShortString("profile1")), kResOk);
    ob::ShortString name;
    ASSERT_EQ(manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(m_Dir / "out/fx.pkg"), name, true), kResOk);
    EXPECT_EQ(Held(factory, "fire"), Golden("fire"));

    // Reads the asset straight from the package, past the factory, to show that the finished
    // 384-byte record was stored with its id filled in, not the XML text.
    auto package = *manager.FindPackage(name);
    CAssetData* data = nullptr;
    CCommonAssetDesc probe(ob::ShortString("ParticlesSystem"), ob::ShortString("fire"), ob::ShortString());
    ASSERT_EQ(package->GetAssetData(ob::ShortString("fire"), &data, &probe), kResOk);
    // The bytes are copied first, as Destroy below ends the life of the data.
    const std::vector<uint8_t> stored(data->m_Buffers[0].m_Data,
                                      data->m_Buffers[0].m_Data + data->m_Buffers[0].m_Size);
    EXPECT_EQ(stored, Golden("fire"));
    data->Destroy(true);
}
