// replaygen: writes an input replay from a plan of named steps over a content folder.
//
//   replaygen PLAN --content DIR -o FILE
#include "tools/replaygen/ReplayPlan.h"

#include "os/file.h"

#include <cstdio>
#include <string>

// Exits with 2 for a bad command line, 1 when reading, building or writing fails, and 0 once the
// replay is written. The output is touched last, so a plan that fails leaves an earlier file as it
// was.
int main(int argc, char** argv)
{
    std::string plan, content, out;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // An option without its value, an unknown option or a second plan falls to the last
        // branch, which empties plan so that the usage check below fires.
        if (arg == "--content" && i + 1 < argc)
            content = argv[++i];
        else if (arg == "-o" && i + 1 < argc)
            out = argv[++i];
        else if (plan.empty() && arg.front() != '-')
            plan = arg;
        else
            plan.clear(), out.clear(), i = argc;
    }
    if (plan.empty() || content.empty() || out.empty())
    {
        std::fprintf(stderr, "usage: replaygen PLAN --content DIR -o FILE\n");
        return 2;
    }
    std::string text, error;
    if (!os::ReadWholeFile(plan, text))
    {
        std::fprintf(stderr, "replaygen: the plan %s does not read\n", plan.c_str());
        return 1;
    }
    const tools::replaygen::ContentReader read = [&](const std::string& path, std::string& file)
    {
        // A refused path counts as unreadable; the test is on the text, so "a..b.xml" is refused
        // too.
        return path.find("..") == std::string::npos && path.front() != '/' &&
               os::ReadWholeFile(content + "/" + path, file);
    };
    std::vector<tools::replaygen::Record> records;
    // The plan's name: its file name without the folder and ".xml".
    std::string name = plan.substr(plan.find_last_of('/') + 1);
    // "plans/day.xml" gives "day"; without a slash, npos + 1 wraps to 0 and keeps the whole name.
    // A file called just ".xml" keeps its name, as an empty one would give no seed.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0)
        name.resize(name.size() - 4);
    if (!tools::replaygen::BuildReplay(text, read, records, error, name))
    {
        std::fprintf(stderr, "replaygen: %s: %s\n", plan.c_str(), error.c_str());
        return 1;
    }
    const std::vector<uint8_t> bytes = tools::replaygen::Serialise(records);
    if (!os::WriteFileAtomic(out, bytes.data(), bytes.size()))
    {
        std::fprintf(stderr, "replaygen: %s could not be written\n", out.c_str());
        return 1;
    }
    std::printf("replaygen: %s: %zu records\n", out.c_str(), records.size());
    return 0;
}
