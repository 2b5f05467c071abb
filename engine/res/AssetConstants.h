#pragma once
// Names shared by the resource manager, the factories and the game: asset type names, special
// packages and file-name parts. Process-wide values, set before the application starts.

#include "engine/ObString.h"
#include "engine/fs/CPath.h"

namespace ob::res
{

// Asset type names; a description's m_Type selects the factory (compared exactly, case-sensitive).
extern const ob::ShortString kTypeImage;           // "Image"
extern const ob::ShortString kTypeAnimatedImage;   // "AnimatedImage"
extern const ob::ShortString kTypeAnimatedImage2;  // "AnimatedImage.2"
extern const ob::ShortString kTypeAnimatedImage3;  // "AnimatedImage.3"
extern const ob::ShortString kTypeAtlas;           // "Atlas"
extern const ob::ShortString kTypeFont;            // "Font"
extern const ob::ShortString kTypeFont2;           // "Font.2"
extern const ob::ShortString kTypeFont3;           // "Font.3"
extern const ob::ShortString kTypeAlphamasks;      // "Alphamasks"
extern const ob::ShortString kTypeFile;            // "File"
extern const ob::ShortString kTypeVideo;           // "Video"
extern const ob::ShortString kTypeShader;          // "Shader"
extern const ob::ShortString kTypeSound;           // "Sound"
extern const ob::ShortString kTypeParticlesSystem; // "ParticlesSystem"
extern const ob::ShortString kTypeClip;            // "Clip"
extern const ob::ShortString kTypeStrings;         // "Strings"
extern const ob::ShortString kTypeStrings2;        // "Strings.2"
extern const ob::ShortString kTypeGui;             // "Gui"

// The graphics factory's names in registration order (Image, AnimatedImage, .2, .3, Atlas), the
// fonts factory's three and the strings factory's two.
extern const ob::ShortString kGraphicsTypes[5];
extern const ob::ShortString kFontTypes[3];
extern const ob::ShortString kStringsTypes[2];

extern const ob::ShortString kMainPackage;   // "main_package": loaded while the application is built
extern const ob::ShortString kGamePackName;  // "game.pack"
extern const ob::ShortString kBindumpPrefix; // "_b_": data files already converted for the engine

extern const ob::fs::CPath kPackagesFolder;   // "packages": searched for package files
extern const ob::fs::CPath kPackageExtension; // ".pkg"
extern const ob::fs::CPath kWinGameXml;       // "win.game.xml": the additional game configuration
extern const ob::fs::CPath kLevelsFolder;     // "levels": the quest engine's level files

// "_b_" immediately followed by the name, location kind 0.
ob::fs::CPath MakeBindumpName(ob::WStringView name);

// Whether a data file name carries the "_b_" prefix of prebuilt data.
bool IsBindumpName(const ob::ShortString& file);

} // namespace ob::res
