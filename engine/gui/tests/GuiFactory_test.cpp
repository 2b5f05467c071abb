// The GUI template factory: GUI assets packed with the packager and loaded through the resource
// manager, the template index and its look-ups, applying templates, and the bad-input table.

#include "engine/gui/CLayoutBox.h"
#include "engine/gui/CWidget.h"
#include "engine/res/CAssetData.h"
#include "engine/res/CGuiAssetDesc.h"
#include "engine/res/CGuiFactory.h"
#include "engine/res/CResourceManager.h"
#include "engine/res/ResultCodes.h"
#include "tools/packager/PackageBuilder.h"

#include "GuiTestSupport.h"
#include "os/file.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using namespace ob::res;
using ob::ShortString;
using ob::gui::CWidget;
using ob::gui::WidgetPtr;

// Most tests drive the factory from end to end: asset texts are written to a temporary directory,
// packed, and registered with the resource manager, which delivers them to the factory under test.
// The bad-input test skips the package and hands the factory a descriptor and heap buffers
// directly, so it can pass documents that are broken or absent. Look-ups are then compared by
// address against the factory's own groups, and templates are applied to nameless widgets so that
// what changed can be read back. Package registration must come before any look-up, and
// unregistering a package takes its templates away again.
struct GuiAsset
{
    // Serves as the asset id and as the file stem: "b_gui" gives src/b_gui.xml and
    // src/b_gui_templates.xml.
    std::string id;
    std::string file;
    std::string templates;
};

// The smallest second document the factory accepts. Its top element has to be "GUITemplates", or
// the asset is refused with kResNotFound.
const char* const kTemplates =
    R"(<?xml version="1.0"?><GUITemplates><label_template id="big"/></GUITemplates>)";

// A data block whose buffers come from the heap, so a leak or a double release shows.
CAssetData* HeapData(const std::vector<std::string>& blocks)
{
    auto* data = new CAssetData();
    for (const auto& b : blocks)
    {
        // One byte more than the text. That byte is neither set nor counted in the size below, so
        // a reader has to go by the size and cannot rely on a terminator.
        auto* bytes = new uint8_t[b.size() + 1];
        std::memcpy(bytes, b.data(), b.size());
        // The tag has to match the new[] above, since it tells how the buffer is to be released.
        data->m_Buffers[data->m_Count] = {bytes, static_cast<uint32_t>(b.size()),
                                          ob::fs::kFileBufferHeapArray};
        ++data->m_Count;
    }
    return data;
}

// The type is a parameter so that a test can pass a descriptor whose type is not "Gui". Callers
// hand the raw pointer straight to OnNewResource and never delete it, whether the call succeeds or
// fails.
CXmlAssetDesc* GuiDesc(const char* id, const char* type = "Gui")
{
    auto* desc = new CGuiAssetDesc(ShortString(type), ShortString(id), ShortString("profile1"));
    desc->ReleaseProfile();
    return desc;
}

// The empty name matters: a name found on the widget later must have come from a template.
WidgetPtr NewWidget()
{
    return ob::misc::MakeRef<CWidget>(ShortString(), 0, 0u);
}

class GuiFactory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gui_test::EnsureWidgetTypes();
        // The profile has to be the one Load() packs under. A failed ASSERT here keeps the test
        // body from running.
        ASSERT_EQ(m_Manager.Init(ShortString("profile1")), kResOk);
    }

    // Writes each asset's two documents, packs them with the packager and loads the package.
    void Load(const std::string& package, const std::vector<GuiAsset>& assets)
    {
        // The ASSERT macros below need a function returning void. They leave this helper only, not
        // the test that called it.
        ob::tools::PackageBuilder builder(package, {"profile1"});
        std::string error;
        for (const GuiAsset& asset : assets)
        {
            m_Dir.Write("src/" + asset.id + ".xml", asset.file);
            m_Dir.Write("src/" + asset.id + "_templates.xml", asset.templates);
            // The descriptor names both files relative to the "src" directory, which
            // AddAssetFromXml gets as its base.
            const std::string xml = "<?xml version=\"1.0\"?><Gui id=\"profile1\" file=\"" + asset.id +
                                    ".xml\" templates_file=\"" + asset.id + "_templates.xml\"/>";
            ASSERT_TRUE(builder.AddAssetFromXml(asset.id, "Gui", xml, m_Dir / "src", error))
                << error << " " << xml;
        }
        ASSERT_TRUE(builder.WriteFile(m_Dir / (package + ".pkg"), error)) << error;
        ShortString name;
        ASSERT_EQ(
            m_Manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(m_Dir / (package + ".pkg")), name, true),
            kResOk);
        // Kept in the order of the Load() calls, because UnregisterPackage asks for the name: the
        // second package loaded is m_Packages[1].
        m_Packages.push_back(name);
    }

    testing_support::TempDir m_Dir;
    // Must stay below m_Dir, whose path it uses. Members are destroyed in reverse, so the log goes
    // before its directory.
    testing_support::LogCapture m_Log{m_Dir / "test.oblog"};
    CResourceManager m_Manager;
    // Declared after the manager, so it is built later and destroyed earlier.
    CGuiFactory m_Factory;
    std::vector<ShortString> m_Packages;
};

TEST_F(GuiFactory, TemplatesAreIndexedAndFoundAcrossPackedAssets)
{
    const std::string longId(100, 'q');
    Load("first", {{"b_gui",
                    R"(<?xml version="1.0"?><GUI>
            <widget id="shared" x="2"/>
            <gui_group><gui_group><gui_group><window id="deep" x="3"/></gui_group></gui_group></gui_group>
            <window id="twice" x="4"/>
            <window id="twice" x="5"/>
            <window x="6"/>
            <window id=")" +
                        longId + R"(" x="7"/>
            <window id="built" orient="vertical"><vbox><box_widget id="inner"/><nothing id="skipped"/></vbox></window>
          </GUI>)",
                    kTemplates}});
    // Loaded second although its id sorts first, so the look-up of "shared" below tells id order
    // from load order.
    Load("second", {{"a_gui", R"(<?xml version="1.0"?><GUI><widget id="shared" x="1"/></GUI>)", kTemplates}});
    ASSERT_EQ(m_Factory.LoadedCount(), 2u);
    ASSERT_TRUE(m_Factory.IsLoaded(ShortString("a_gui")));
    const GuiTemplateGroup& a = m_Factory.Groups().at(ShortString("a_gui"));
    const GuiTemplateGroup& b = m_Factory.Groups().at(ShortString("b_gui"));

    EXPECT_EQ(m_Factory.FindTemplate(ShortString("shared")), &a); // "a_gui" sorts first
    EXPECT_EQ(m_Factory.FindTemplate(ShortString("deep")), &b);
    EXPECT_EQ(m_Factory.FindTemplate(ShortString("missing")), nullptr);
    // The empty id is a real key here, filled by the window in "b_gui" that has no "id".
    EXPECT_EQ(m_Factory.FindTemplate(ShortString("")), &b);
    // The first 87 of the 100 characters are enough to find the entry, so long ids that differ
    // only further on cannot be told apart.
    EXPECT_EQ(m_Factory.FindTemplate(ShortString(longId.substr(0, 87))), &b);
    // The six are "shared", "deep", "twice" (two elements, one entry), the empty id, the long id
    // and "built". The gui_group containers and the nested "inner" get no entry.
    EXPECT_EQ(b.index.size(), 6u);

    struct Case
    {
        std::string id;
        float x;
    };
    // Each x names the element that won: 1 for "shared" comes from "a_gui" and not the 2 in
    // "b_gui", and 5 for "twice" is the later of the two windows.
    for (const Case& c : std::vector<Case>{{"shared", 1}, {"deep", 3}, {"twice", 5}, {"", 6}, {longId, 7}})
    {
        const WidgetPtr w = NewWidget();
        EXPECT_TRUE(m_Factory.ApplyTemplate(ShortString(c.id), w.get())) << c.id;
        EXPECT_EQ(w->GetPosition().x, c.x) << c.id;
        // The widget's own LoadTemplate takes no factory, yet has to give the same result. A fresh
        // widget keeps the first call's position from hiding a failure.
        const WidgetPtr loaded = NewWidget();
        EXPECT_TRUE(loaded->LoadTemplate(ShortString(c.id))) << c.id;
        EXPECT_EQ(loaded->GetPosition().x, c.x) << c.id;
    }
    // The element without "id" keeps the widget's name; it is reached only under the empty id.
    EXPECT_EQ(b.index.at(ShortString(""))->GetAttributeValue(ShortString("x")), "6");

    // Nested elements become child widgets; unknown tags are skipped.
    const WidgetPtr built = NewWidget();
    ASSERT_TRUE(m_Factory.ApplyTemplate(ShortString("built"), built.get()));
    EXPECT_EQ(std::string(built->GetName().View()), "built");
    // "vbox" adds no widget of its own: "inner" hangs directly under the window.
    ASSERT_EQ(built->GetChildren().size(), 1u);
    EXPECT_EQ(std::string(built->GetChildren()[0]->GetName().View()), "inner");
    EXPECT_FALSE(built->GetLayoutBox()->IsHorizontal());

    // A template no asset holds changes nothing.
    const WidgetPtr untouched = NewWidget();
    // No template in this test has an x of 9, so any template applied by mistake would show.
    untouched->SetPosition(9.0f, 9.0f);
    EXPECT_FALSE(untouched->LoadTemplate(ShortString("missing")));
    EXPECT_FALSE(m_Factory.ApplyTemplate(ShortString("missing"), untouched.get()));
    // The template exists, so the false is due to the null widget alone.
    EXPECT_FALSE(m_Factory.ApplyTemplate(ShortString("shared"), nullptr));
    EXPECT_EQ(untouched->GetPosition().x, 9.0f);
    EXPECT_FALSE(untouched->GetLayoutBox());

    std::vector<ShortString> names;
    EXPECT_EQ(m_Factory.CollectDependencies(names, ShortString("b_gui")), kResOk);
    // This call takes an asset id, not a template id. The empty string is therefore an error here,
    // though it finds a template above.
    EXPECT_EQ(m_Factory.CollectDependencies(names, ShortString("")), kResWrongState);
    EXPECT_EQ(m_Factory.CollectDependencies(names, ShortString("no_asset")), 0x80000000u);

    // Unloading the package releases its asset.
    EXPECT_EQ(m_Manager.UnregisterPackage(m_Packages[1], true), kResOk);
    EXPECT_FALSE(m_Factory.IsLoaded(ShortString("a_gui")));
    // With "a_gui" gone the look-up falls through to the next holder of the id. The reference a
    // refers to a released group from here on, while b is still good.
    EXPECT_EQ(m_Factory.FindTemplate(ShortString("shared")), &b);
    EXPECT_EQ(m_Factory.LoadedCount(), 1u);
}

TEST_F(GuiFactory, GroupsAndElementLookUps)
{
    // The window holds two hint buttons. The first has another id and the second sits inside a
    // gui_group, so a search by tag alone or among direct children would miss the right one.
    Load("gui", {{"hog_window", R"(<?xml version="1.0"?><GUI>
            <window id="hog_window"><hog_hint_button id="other"/>
              <gui_group><hog_hint_button id="hint_button" x="8"/></gui_group>
              <widget id="row" x="11"/>
            </window>
          </GUI>)",
                  kTemplates},
                 {"plain", R"(<?xml version="1.0"?><Other/>)", R"(<?xml version="1.0"?><GUITemplates/>)"}});
    const ShortString hog("hog_window");
    const ob::core::CSettingsGroup* root = m_Factory.GetGroupRoot(hog);
    ASSERT_NE(root, nullptr);
    // The root is a nameless holder with the top elements of both documents as children, "GUI"
    // first.
    EXPECT_TRUE(root->GetName().Empty());
    ASSERT_EQ(root->GetChildren().size(), 2u);
    EXPECT_EQ(root->GetChildren()[0]->GetName().View(), "GUI");
    EXPECT_EQ(root->GetChildren()[1]->GetName().View(), "GUITemplates");
    const ob::core::CSettingsGroup* templates = m_Factory.GetTemplatesGroup(hog);
    EXPECT_EQ(templates, root->GetChildren()[1].get());
    const ob::core::CSettingsGroup* r = nullptr;
    const ob::core::CSettingsGroup* t = nullptr;
    EXPECT_TRUE(m_Factory.GetGroup(hog, r, t));
    EXPECT_EQ(r, root);
    EXPECT_EQ(t, templates);
    EXPECT_FALSE(m_Factory.GetGroup(ShortString("absent"), r, t));
    EXPECT_EQ(m_Factory.GetGroupRoot(ShortString("absent")), nullptr);

    const ob::core::CSettingsGroup* hint = m_Factory.FindHintButtonElement(hog);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetAttributeValue(ShortString("x")), "8");
    // Two kinds of miss: a loaded asset without the element gives the shared empty group, an
    // unknown asset gives null. A null check alone does not show that a button was found.
    EXPECT_EQ(m_Factory.FindHintButtonElement(ShortString("plain")), &ob::core::CSettingsGroup::s_Empty);
    EXPECT_EQ(m_Factory.FindHintButtonElement(ShortString("absent")), nullptr);

    const ob::core::CSettingsGroup* element = nullptr;
    EXPECT_TRUE(m_Factory.FindWidgetElement(hog, ShortString("row"), element, t));
    EXPECT_EQ(element->GetAttributeValue(ShortString("x")), "11");
    EXPECT_EQ(t, templates);
    // True says that the asset is loaded, not that the element exists; compare the element with
    // s_Empty to learn that.
    EXPECT_TRUE(m_Factory.FindWidgetElement(hog, ShortString("nope"), element, t));
    EXPECT_EQ(element, &ob::core::CSettingsGroup::s_Empty);
    EXPECT_FALSE(m_Factory.FindWidgetElement(ShortString("absent"), ShortString("row"), element, t));

    // An asset without "GUI" is kept with an empty index.
    EXPECT_TRUE(m_Factory.IsLoaded(ShortString("plain")));
    // "GUI" may be absent, but "GUITemplates" may not: the same look-alike document in second
    // place is refused in the bad-input table.
    EXPECT_TRUE(m_Factory.Groups().at(ShortString("plain")).index.empty());
}

TEST_F(GuiFactory, BadInputKeepsNothing)
{
    const std::string gui = R"(<?xml version="1.0"?><GUI><window id="one"/></GUI>)";
    struct Case
    {
        const char* name;
        std::vector<std::string> blocks;
        uint32_t result;
    };
    // Documents that cannot be read, or are fewer than two, give kResBadData. Two readable
    // documents whose second has no "GUITemplates" at the top give kResNotFound.
    const Case cases[] = {
        {"no prolog", {"<GUI><window id=\"one\"/></GUI>", kTemplates}, kResBadData},
        {"malformed templates", {gui, "<?xml version=\"1.0\"?><GUITemplates><a"}, kResBadData},
        {"one document", {gui}, kResBadData},
        {"empty document", {gui, ""}, kResBadData},
        {"no GUITemplates", {gui, "<?xml version=\"1.0\"?><Other/>"}, kResNotFound},
        {"templates below the top",
         {gui, "<?xml version=\"1.0\"?><Other><GUITemplates/></Other>"},
         kResNotFound},
    };
    for (const Case& c : cases)
    {
        // All rows share one id, so a row that left something behind would also disturb the next.
        EXPECT_EQ(m_Factory.OnNewResource(GuiDesc("bad"), HeapData(c.blocks)), c.result) << c.name;
        EXPECT_FALSE(m_Factory.IsLoaded(ShortString("bad"))) << c.name;
    }
    EXPECT_EQ(m_Factory.LoadedCount(), 0u);

    // Both documents are good here; the type in the descriptor alone causes the refusal.
    EXPECT_EQ(m_Factory.OnNewResource(GuiDesc("clip", "Clip"), HeapData({gui, kTemplates})), kResNotFound);
    EXPECT_EQ(m_Log.Count("[res][3]: CCGuiFactory::OnNewResource called with invalid asset: clip\n"), 1u);
    EXPECT_FALSE(m_Factory.IsLoaded(ShortString("clip")));

    // The first tree of an id stays.
    ASSERT_EQ(m_Factory.OnNewResource(GuiDesc("twice"), HeapData({gui, kTemplates})), kResOk);
    const std::string other = R"(<?xml version="1.0"?><GUI><window id="two"/></GUI>)";
    EXPECT_EQ(m_Factory.OnNewResource(GuiDesc("twice"), HeapData({other, kTemplates})), kResDuplicate);
    EXPECT_NE(m_Factory.FindTemplate(ShortString("one")), nullptr);
    // The refused tree is not merged into the kept one, so its "two" cannot be found.
    EXPECT_EQ(m_Factory.FindTemplate(ShortString("two")), nullptr);
    EXPECT_EQ(m_Factory.LoadedCount(), 1u);

    EXPECT_EQ(m_Factory.ReleaseResource(ShortString("unknown")), kResNotFound);
    EXPECT_EQ(m_Factory.ReleaseResource(ShortString("twice")), kResOk);
    EXPECT_EQ(m_Factory.ReleaseResource(ShortString("twice")), kResNotFound);
    EXPECT_EQ(m_Factory.LoadedCount(), 0u);
    // Releasing everything succeeds on a factory that is already empty.
    EXPECT_EQ(m_Factory.ReleaseAllResources(), kResOk);
}

TEST_F(GuiFactory, ANumberThatDoesNotConvertFailsTheTemplate)
{
    Load("gui", {{"numbers", R"(<?xml version="1.0"?><GUI>
            <window id="bad" x="ten" y="3"/>
            <window id="good" x="1"/>
          </GUI>)",
                  kTemplates}});
    const WidgetPtr w = NewWidget();
    // Start values that differ from the template's, so a written field can be told from one left
    // alone: y would become 3 if reading went on past x.
    w->SetPosition(4.0f, 5.0f);
    EXPECT_FALSE(w->LoadTemplate(ShortString("bad")));
    // The fields before it are kept, those after it are not read.
    EXPECT_EQ(std::string(w->GetName().View()), "bad");
    EXPECT_EQ(w->GetPosition().y, 5.0f);
    EXPECT_EQ(m_Log.Count("Template 'bad': attribute 'x' is not a number: 'ten'"), 1u);

    // The temporary widget lives until the end of the full expression, so the raw pointer is valid
    // during the call.
    EXPECT_FALSE(m_Factory.ApplyTemplate(ShortString("bad"), NewWidget().get()));
    // The count runs over the whole test. Every attempt reads the template again and reports
    // again, so it rises by one each time.
    EXPECT_EQ(m_Log.Count("Template 'bad': attribute 'x' is not a number: 'ten'"), 2u);
    EXPECT_TRUE(m_Factory.ApplyTemplate(ShortString("good"), NewWidget().get()));

    std::vector<ShortString> names;
    // Only the asset is named, yet the bad number inside it is met, so collecting reads the
    // asset's templates and fails with the code used above for an unknown asset.
    EXPECT_EQ(m_Factory.CollectDependencies(names, ShortString("numbers")), 0x80000000u);
    EXPECT_EQ(m_Log.Count("Template 'bad': attribute 'x' is not a number: 'ten'"), 3u);
}

} // namespace
