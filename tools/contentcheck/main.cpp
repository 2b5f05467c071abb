// contentcheck: fails when the built content names an image, clip, font, sound or string that no
// package holds (docs/packager.md), and with --layout when a window template lays out wrong at a
// screen size the game supports (LayoutCheck.h); --layout-report-only lists those faults without
// failing, --layout-report FILE writes them to FILE instead of the error output, --layout-only runs
// the layout check alone.
//
//   contentcheck <content folder> [--descriptions <folder>] [--code <source folder>]...
//                [--layout [--layout-report-only] [--layout-report FILE] [--layout-only]]
#include "tools/contentcheck/ContentCheck.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    tools::contentcheck::Options options;
    bool usage = false;
    bool layoutOnly = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "--descriptions" && i + 1 < argc)
            options.descriptions = argv[++i];
        else if (arg == "--code" && i + 1 < argc)
            options.code.push_back(argv[++i]);
        else if (arg == "--layout")
            options.layout = true;
        else if (arg == "--layout-report-only")
            options.layoutReportOnly = true;
        else if (arg == "--layout-report" && i + 1 < argc)
            options.layoutReport = argv[++i];
        else if (arg == "--layout-only")
            layoutOnly = true;
        else if (options.content.empty() && !arg.empty() && arg.front() != '-')
            options.content = arg;
        else
            usage = true;
    }
    if (usage || options.content.empty())
    {
        std::fprintf(
            stderr,
            "usage: contentcheck <content folder> [--descriptions <folder>] [--code <source folder>]... "
            "[--layout [--layout-report-only] [--layout-report FILE] [--layout-only]]\n");
        return 2;
    }
    std::string out, err;
    const int status = layoutOnly ? tools::contentcheck::RunLayoutCheck(options, out, err)
                                  : tools::contentcheck::RunContentCheck(options, out, err);
    std::fputs(out.c_str(), stdout);
    std::fputs(err.c_str(), stderr);
    return status;
}
