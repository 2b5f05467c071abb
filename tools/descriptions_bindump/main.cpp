// descriptions_bindump: converts description XML into the image the game reads
// ("properties/descriptions.bindump"; docs/game-data.md).
//
//   descriptions_bindump <file.xml | folder>... -o <output>
//
// Problems of the XML are printed to standard error and the conversion goes on; a value that does
// not fit its record, or an input that cannot be read, ends it with status 1 and no image written.

#include "Game/Data/DataMessages.h"
#include "Game/Data/DescriptionsConverter.h"
#include "engine/diag/CLog.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{

void PrintMessage(const char* caption, const char* text)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> inputs;
    std::string output;
    bool usage = false;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc && output.empty())
            output = argv[++i];
        else if (!arg.empty() && arg[0] == '-')
            usage = true;
        else
            inputs.push_back(arg);
    }
    if (usage || inputs.empty() || output.empty())
    {
        std::fprintf(stderr, "usage: descriptions_bindump <file.xml | folder>... -o <output>\n");
        return 2;
    }
    // A log without a file: the program's messages go to standard error instead.
    ob::diag::CLog log(ob::fs::CPath::FromUtf8(""));
    ob::diag::CLog::ReplaceInstance(&log);
    game::SetDataMessageSink(&PrintMessage);
    std::string error;
    const bool ok = game::ConvertDescriptions(inputs, output, error);
    game::SetDataMessageSink(nullptr);
    ob::diag::CLog::ReplaceInstance(nullptr);
    if (!ok)
    {
        std::fprintf(stderr, "descriptions_bindump: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
