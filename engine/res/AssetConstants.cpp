/*
 * Defines the shared asset names and the handling of the "_b_" prefix. MakeBindumpName adds the
 * prefix and IsBindumpName tests for it, so the two must agree on its spelling.
 */
#include "engine/res/AssetConstants.h"

namespace ob::res
{

const ob::ShortString kTypeImage("Image");
const ob::ShortString kTypeAnimatedImage("AnimatedImage");
const ob::ShortString kTypeAnimatedImage2("AnimatedImage.2");
const ob::ShortString kTypeAnimatedImage3("AnimatedImage.3");
const ob::ShortString kTypeAtlas("Atlas");
const ob::ShortString kTypeFont("Font");
const ob::ShortString kTypeFont2("Font.2");
const ob::ShortString kTypeFont3("Font.3");
const ob::ShortString kTypeAlphamasks("Alphamasks");
const ob::ShortString kTypeFile("File");
const ob::ShortString kTypeVideo("Video");
const ob::ShortString kTypeShader("Shader");
const ob::ShortString kTypeSound("Sound");
const ob::ShortString kTypeParticlesSystem("ParticlesSystem");
const ob::ShortString kTypeClip("Clip");
const ob::ShortString kTypeStrings("Strings");
const ob::ShortString kTypeStrings2("Strings.2");
const ob::ShortString kTypeGui("Gui");

// These lists repeat the literals instead of using the constants above, so a changed type name has
// to be changed in both places.
const ob::ShortString kGraphicsTypes[5] = {"Image", "AnimatedImage", "AnimatedImage.2", "AnimatedImage.3",
                                           "Atlas"};
const ob::ShortString kFontTypes[3] = {"Font", "Font.2", "Font.3"};
const ob::ShortString kStringsTypes[2] = {"Strings", "Strings.2"};

const ob::ShortString kMainPackage("main_package");
const ob::ShortString kGamePackName("game.pack");
const ob::ShortString kBindumpPrefix("_b_");

const ob::fs::CPath kPackagesFolder(u"packages");
const ob::fs::CPath kPackageExtension(u".pkg");
const ob::fs::CPath kWinGameXml(u"win.game.xml");
const ob::fs::CPath kLevelsFolder(u"levels");

ob::fs::CPath MakeBindumpName(ob::WStringView name)
{
    // The prefix is spelled again as a UTF-16 literal and must match kBindumpPrefix. It goes
    // before the whole string, folders included: "ui/a.xml" becomes "_b_ui/a.xml".
    ob::WString path = u"_b_";
    path.append(name);
    return ob::fs::CPath(std::move(path), 0);
}

bool IsBindumpName(const ob::ShortString& file)
{
    // Only the very start counts: "_b_a.xml" matches, "ui/_b_a.xml" and "_B_a.xml" do not.
    return file.View().starts_with(kBindumpPrefix.View());
}

} // namespace ob::res
