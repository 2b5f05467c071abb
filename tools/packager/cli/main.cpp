// packager: builds one ".pkg" package from an XML list of assets (docs/packager.md).
//
//   packager <list.xml> <output.pkg> [--root <folder>] [--package <file.pkg>]... [--profile <name>]
//
// The data files the list names are relative to --root, or to the list's folder. Each --package is
// loaded (for resource profile --profile, default "profile1") before packing, so that assets built
// from other assets (alpha masks from images) find them.

#include "engine/res/CResourceManager.h"
#include "tools/packager/PackageBuilder.h"
#include "tools/packager/PackagerFactories.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::string list, output, root, profile = "profile1";
    std::vector<std::string> packages;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (arg == "--package" && i + 1 < argc)
            packages.push_back(argv[++i]);
        else if (arg == "--profile" && i + 1 < argc)
            profile = argv[++i];
        else if (list.empty())
            list = arg;
        else if (output.empty())
            output = arg;
        else
            list.clear(), i = argc;
    }
    if (list.empty() || output.empty())
    {
        std::fprintf(stderr,
                     "usage: packager <list.xml> <output.pkg> [--root <folder>] [--package <file.pkg>]... "
                     "[--profile <name>]\n");
        return 2;
    }
    ob::res::CResourceManager manager;
    const auto factories = ob::tools::CreatePackagerFactories();
    if (!packages.empty() && manager.Init(ob::ShortString(profile.c_str())) != 0)
    {
        std::fprintf(stderr, "packager: resource profile '%s' cannot be selected\n", profile.c_str());
        return 1;
    }
    for (const std::string& package : packages)
    {
        ob::ShortString name;
        if (manager.RegisterPackageFile(ob::fs::CPath::FromUtf8(package), name, true) != 0)
        {
            std::fprintf(stderr, "packager: package '%s' cannot be loaded\n", package.c_str());
            return 1;
        }
    }
    std::string error;
    if (!ob::tools::PackFromList(list, output, root, error))
    {
        std::fprintf(stderr, "packager: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
