// gamepack: builds one game pack (".pack") from every file below a folder (docs/engine-factories.md).
//
//   gamepack <folder> <output.pack>

#include "tools/gamepack/GamePackWriter.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: gamepack <folder> <output.pack>\n");
        return 2;
    }
    std::string error;
    if (!ob::tools::PackFolder(argv[1], argv[2], error))
    {
        std::fprintf(stderr, "gamepack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
