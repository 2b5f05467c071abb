// packager: builds one ".pkg" package from an XML list of assets (docs/packager.md).
//
//   packager <list.xml> <output.pkg> [--root <folder>]
//
// The data files the list names are relative to --root, or to the list's folder.

#include "engine/res/CResourceManager.h"
#include "tools/packager/PackageBuilder.h"
#include "tools/packager/PackagerFactories.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string list, output, root;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (list.empty())
            list = arg;
        else if (output.empty())
            output = arg;
        else
            list.clear(), i = argc;
    }
    if (list.empty() || output.empty())
    {
        std::fprintf(stderr, "usage: packager <list.xml> <output.pkg> [--root <folder>]\n");
        return 2;
    }
    ob::res::CResourceManager manager;
    const auto factories = ob::tools::CreatePackagerFactories();
    std::string error;
    if (!ob::tools::PackFromList(list, output, root, error))
    {
        std::fprintf(stderr, "packager: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
