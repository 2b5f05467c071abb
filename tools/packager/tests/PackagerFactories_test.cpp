/*
 * Packs one asset of each of six types with the packager's factories, then reads the package back
 * with engine factories and compares the contents with the sources. The inputs are the smallest
 * data that serves, built in memory and written to a temporary folder. Packaging happens in an
 * inner scope so that its factories are destroyed before the engine's are created, and the
 * engine's must exist before the package is registered, since registering is what hands them their
 * assets.
 */
#include "tools/packager/PackageBuilder.h"
#include "tools/packager/PackagerFactories.h"

#include "engine/res/CClipsFactory.h"
#include "engine/res/CFilesFactory.h"
#include "engine/res/CPackage.h"
#include "engine/res/CParticlesFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/CSoundsFactory.h"
#include "engine/res/CStringsFactory.h"
#include "engine/res/PackageFormat.h"
#include "engine/res/ResultCodes.h"
#include "os/file.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using namespace ob::res;

TEST(PackagerFactories, FilesSoundsGuiFilesParticlesClipsAndStringsPack)
{
    testing_support::TempDir dir;
    testing_support::LogCapture log(dir / "test.oblog");
    dir.Write("src/readme.txt", "hello");
    dir.Write("src/click.ogg", "OggS-data");
    dir.Write("src/gui/main.xml", "<gui/>");
    dir.Write("src/gui/templates.xml", "<templates/>");
    // A prebuilt particle record: empty id and texture names of capacity 88, everything else 0.
    std::string particle(384, '\0');
    // Each name keeps its capacity at its own offset 2. The second name starts at byte 288, so its
    // capacity goes to byte 290.
    particle[2] = 88;
    particle[288 + 2] = 88;
    dir.Write("src/_b_fire.bin", particle);
    // The smallest clip data: a header stating 28 bytes and the terminator.
    std::string walk(28, '\0');
    // Only the first byte of the stated length is set; the other bytes are already 0, so the
    // header reads 28, which is also the size of the whole string.
    walk[0] = 28;
    dir.Write("src/_b_walk.bin", walk);
    dir.Write("src/en.xml", "<?xml version=\"1.0\"?><s><t id=\"1\">One</t></s>");
    dir.Write("src/list.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<package name="sample">
  <profile name="profile1"/>
  <asset id="readme" type="File"><File id="profile1" file="readme.txt"/></asset>
  <asset id="click" type="Sound"><Sound id="profile1" file="click.ogg" type="voice" volume="50"/></asset>
  <asset id="main_gui" type="Gui"><Gui id="profile1" file="gui/main.xml" templates_file="gui/templates.xml"/></asset>
  <asset id="fire" type="ParticlesSystem"><ParticlesSystem id="profile1" file="_b_fire.bin"/></asset>
  <asset id="walk" type="Clip"><Clip id="profile1" file="_b_walk.bin"/></asset>
  <asset id="texts" type="Strings.2"><Strings id="profile1"><language code="en" file="en.xml"/></Strings></asset>
</package>)");
    CResourceManager manager;
    std::string error;
    {
        const auto factories = ob::tools::CreatePackagerFactories();
        ASSERT_TRUE(ob::tools::PackFromList(dir / "src/list.xml", dir / "out/sample.pkg", "", error))
            << error;
    }

    // Loaded with the engine's own factories.
    CFilesFactory files;
    CSoundsFactory sounds;
    CStringsFactory strings(false);
    CParticlesFactory particles;
    CClipsFactory clips;
    ASSERT_EQ(manager.Init(ob::ShortString("profile1")), kResOk);
    ob::ShortString name;
    ASSERT_EQ(manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(dir / "out/sample.pkg"), name, true),
              kResOk);
    FileEntry readme;
    ASSERT_EQ(files.GetFile(ob::ShortString("readme"), readme), kResOk);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(readme.m_Buffer.m_Data), readme.m_Buffer.m_Size),
              "hello");
    ob::sound::CSoundType* click = sounds.FindSound(ob::ShortString("click"));
    ASSERT_NE(click, nullptr);
    // The list says type="voice", which arrives as group 3.
    EXPECT_EQ(click->m_Group, 3);
    EXPECT_EQ(click->m_Volume, 50.0f);
    // The list states no limit for this sound, so this is the value it gets without one.
    EXPECT_EQ(click->m_MaxConcurrent, 255);
    EXPECT_EQ(ob::WideToUtf8(strings.GetString(1)), "One");
    // Prebuilt particle and clip data goes in as it is.
    ASSERT_NE(particles.FindBlock(ob::ShortString("fire")), nullptr);
    EXPECT_EQ(particles.FindBlock(ob::ShortString("fire"))->m_Size, 384u);
    ASSERT_NE(clips.FindBlock(ob::ShortString("walk")), nullptr);
    EXPECT_EQ(clips.FindBlock(ob::ShortString("walk"))->m_Size, 28u);

    // The GUI asset holds both of its files.
    auto package = *manager.FindPackage(name);
    CAssetData* gui = nullptr;
    // None of the engine factories created above is for the Gui type, so the data is fetched from
    // the package directly, with a description made here to state type and id.
    CCommonAssetDesc probe(ob::ShortString("Gui"), ob::ShortString("main_gui"), ob::ShortString());
    ASSERT_EQ(package->GetAssetData(ob::ShortString("main_gui"), &gui, &probe), kResOk);
    // Buffer 0 comes from the file attribute and buffer 1 from templates_file, in that order.
    ASSERT_EQ(gui->m_Count, 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(gui->m_Buffers[1].m_Data), gui->m_Buffers[1].m_Size),
              "<templates/>");
    // The fetched data belongs to the test, which has to destroy it itself.
    gui->Destroy(true);
    EXPECT_EQ(manager.UnregisterPackage(name, true), kResOk);
}

} // namespace
