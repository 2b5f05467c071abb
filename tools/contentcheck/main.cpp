// contentcheck: fails when the built content names an image, clip, font, sound or string that no
// package holds (docs/packager.md).
//
//   contentcheck <content folder> [--descriptions <folder>] [--code <source folder>]...
#include "tools/contentcheck/ContentCheck.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    tools::contentcheck::Options options;
    bool usage = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--descriptions" && i + 1 < argc)
            options.descriptions = argv[++i];
        else if (arg == "--code" && i + 1 < argc)
            options.code.push_back(argv[++i]);
        else if (options.content.empty() && !arg.empty() && arg.front() != '-')
            options.content = arg;
        else
            usage = true;
    }
    if (usage || options.content.empty())
    {
        std::fprintf(stderr, "usage: contentcheck <content folder> [--descriptions <folder>] [--code <source folder>]...\n");
        return 2;
    }
    std::string out, err;
    const int status = tools::contentcheck::RunContentCheck(options, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return status;
}
