// resources_crc <content folder>: writes "properties/resources.crc" below the folder with the
// checksum of its XML data files, the one the game checks at start-up (docs/game-data.md).

#include "Game/Data/ResourcesChecksum.h"
#include "os/file.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: resources_crc <content folder>\n");
        return 2;
    }
    const std::string root = argv[1];
    const std::string checksum = game::ComputeResourcesChecksum(root);
    if (checksum.size() != game::kResourcesChecksumLength)
    {
        std::fprintf(stderr, "resources_crc: the checksum of \"%s\" could not be computed\n", root.c_str());
        return 1;
    }
    const std::string path = root + "/" + game::kResourcesChecksumFile;
    const std::string text = checksum + "\n";
    if (!os::WriteFileAtomic(path, text.data(), text.size()))
    {
        std::fprintf(stderr, "resources_crc: cannot write \"%s\"\n", path.c_str());
        return 1;
    }
    std::printf("%s  %s\n", checksum.c_str(), path.c_str());
    return 0;
}
