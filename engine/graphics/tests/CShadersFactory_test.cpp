// The shaders factory and the shader description without a device (GL draws are in gl/).

#include "engine/graphics/CD3D9Context.h"
#include "engine/graphics/CShaderAssetDesc.h"
#include "engine/graphics/CShadersFactory.h"
#include "engine/res/AssetConstants.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/ResultCodes.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::res;

// Takes a description from XML to its fixed-size binary record and back, then damages the record
// to see it refused.
TEST(ShaderAssetDesc, XmlAndTheStoredRecord)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.oblog");
    const std::string xml =
        R"(<?xml version="1.0"?><Shader id="profile1" vertex_src="a.vert" fragment_src="b.frag"
        vertex_entry="vmain" vertex_version="vs_3_0" fragment_entry="fmain" fragment_version="ps_2_0"/>)";
    CShaderAssetDesc desc(kTypeShader, ob::ShortString("s"), ob::ShortString("profile1"));
    // The buffer only points at the characters of xml, so the string has to stay alive while it is
    // parsed.
    const ob::fs::FileBuffer text{reinterpret_cast<const uint8_t*>(xml.data()), uint32_t(xml.size()),
                                  ob::fs::kFileBufferLent};
    ASSERT_EQ(desc.LoadFromXml(ob::ShortString("Shader"), &text), kResOk);
    EXPECT_EQ(desc.m_File, ob::ShortString("a.vert"));
    EXPECT_EQ(desc.m_File2, ob::ShortString("b.frag"));
    EXPECT_EQ(desc.m_VertexEntry, ob::ShortString("vmain"));
    EXPECT_EQ(desc.m_FragmentVersion, ob::ShortString("ps_2_0"));

    std::vector<uint8_t> record;
    desc.WriteRecord(record);
    ASSERT_EQ(record.size(), 880u);
    CShaderAssetDesc back;
    ASSERT_TRUE(back.ReadRecord(record.data(), record.size()));
    EXPECT_TRUE(back.IsSameAs(desc));
    // Single fields are compared too, so the test does not rest on IsSameAs alone.
    EXPECT_EQ(back.m_VertexVersion, ob::ShortString("vs_3_0"));
    EXPECT_EQ(back.m_FragmentEntry, ob::ShortString("fmain"));
    // One byte short of 880 is refused; the size has to match before the fields are used.
    EXPECT_FALSE(back.ReadRecord(record.data(), 879));
    record[688 + 2] = 7; // a string image with the wrong capacity
    EXPECT_FALSE(back.ReadRecord(record.data(), record.size()));
    back.Clear();
    EXPECT_TRUE(back.m_VertexEntry.Empty());
    EXPECT_TRUE(back.m_File.Empty());
}

TEST(ShadersFactory, WithoutADevice)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.oblog");
    // The context is one shared instance, so a device left over from another test would make the
    // checks below meaningless.
    ASSERT_EQ(ob::graphics::CD3D9Context::Instance().m_Device, nullptr);
    CResourceManager manager;
    CShadersFactory factory;
    int resets = 0;
    // The callback is static and refers to a local counter, so it is removed again at the end of
    // the test.
    CShadersFactory::SetRendererShaderReset([&] { ++resets; });

    // The caller owns the returned description. The temporary unique_ptr deletes it at the end of
    // the statement, so the cast result is compared with null and not kept.
    EXPECT_NE(dynamic_cast<CShaderAssetDesc*>(
                  std::unique_ptr<CXmlAssetDesc>(
                      factory.CreateAssetDesc(ob::ShortString("s"), ob::ShortString(), kTypeShader))
                      .get()),
              nullptr);
    EXPECT_EQ(factory.CreateAssetDesc(ob::ShortString("s"), ob::ShortString(), kTypeImage), nullptr);
    // An empty or unknown name gives an expired weak pointer, so callers have to lock and test it.
    EXPECT_TRUE(factory.GetShader(ob::ShortString()).expired());
    EXPECT_TRUE(factory.GetShader(ob::ShortString("missing")).expired());

    // The defaults have no programs; an asset waits for the device.
    auto textured = factory.GetTexturedShader();
    // Asking twice gives the same object; it is made once and kept.
    EXPECT_EQ(textured, factory.GetTexturedShader());
    EXPECT_EQ(textured->m_Name, ob::ShortString("__default_textured_shader__"));
    EXPECT_EQ(textured->DrawProgram(), 0u);
    const std::string text = "void main() {}";
    auto* desc = new CShaderAssetDesc(kTypeShader, ob::ShortString("asset"), ob::ShortString());
    auto* data = new CAssetData();
    // Two buffers are announced and only the second gets text, which points into the string above.
    data->m_Count = 2;
    data->m_Buffers[1] = {reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()),
                          ob::fs::kFileBufferLent};
    // Both objects are handed over here; the test does not use or free them afterwards.
    ASSERT_EQ(factory.OnNewResource(desc, data), kResOk);
    EXPECT_TRUE(factory.GetShader(ob::ShortString("asset")).lock()->IsWaitingForDevice());
    // A description of another type is turned down with an error that names it.
    EXPECT_EQ(factory.OnNewResource(new CCommonAssetDesc(kTypeFile, ob::ShortString("f"), ob::ShortString()),
                                    nullptr),
              kResNotFound);
    EXPECT_NE(log.Text().find("CShadersFactory::OnNewResource called with invalid asset: f"),
              std::string::npos);
    auto custom =
        factory.LoadCustomShader(ob::ShortString("custom"), ob::graphics::GetColorizeSource()).lock();
    ASSERT_TRUE(custom);
    EXPECT_TRUE(custom->m_IsCustom);

    // Custom shaders cannot be released by name, although this one is loaded. Only
    // ReleaseAllResources below removes it.
    EXPECT_EQ(factory.ReleaseResource(ob::ShortString("custom")), kResNotFound);
    EXPECT_EQ(factory.ReleaseResource(ob::ShortString()), kResNotFound);
    // A locked pointer keeps the shader alive while the factory forgets it.
    auto held = factory.GetShader(ob::ShortString("asset")).lock();
    EXPECT_EQ(factory.ReleaseResource(ob::ShortString("asset")), kResOk);
    EXPECT_FALSE(factory.IsLoaded(ob::ShortString("asset")));
    EXPECT_EQ(held->m_Name, ob::ShortString("asset")); // users keep theirs

    EXPECT_EQ(factory.ReleaseAllResources(), kResOk);
    // Exactly one call for the whole test, so releasing the single asset did not trigger the
    // reset.
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(factory.IsLoaded(ob::ShortString("custom")));
    // A new default has been made. The old one is still held here, so its address cannot have been
    // reused for the new one.
    EXPECT_NE(factory.GetTexturedShader(), textured);
    CShadersFactory::SetRendererShaderReset(nullptr);
}

} // namespace
