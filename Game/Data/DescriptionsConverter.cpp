/*
 * Turns description XML into the bytes of one binary image. ConvertDescriptions writes the file,
 * ConvertDescriptionsToBytes below it parses, and CollectDescriptionFiles resolves the inputs. A
 * single master parser takes the entities from all the files, so the image is built after the last
 * one. The first failure ends the run with false and a text in error, and the output path is not
 * touched before the whole image is in memory.
 */
#include "Game/Data/DescriptionsConverter.h"

#include "Game/Data/CMasterParser.h"
#include "engine/core/CSettingsGroup.h"
#include "os/file.h"
#include "os/folders.h"

#include <algorithm>

namespace game
{
namespace
{

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test must come first: with "x" and ".xml", 1 - 4 would wrap around in unsigned
    // arithmetic and compare would throw. Case counts, so "a.XML" does not match.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void CollectFolder(const std::string& folder, std::vector<std::string>& out)
{
    std::vector<os::FolderEntry> entries;
    if (!os::ListFolder(folder, entries))
        return;
    for (const os::FolderEntry& entry : entries)
    {
        // A hidden folder is skipped with everything below it.
        if (entry.isHidden)
            continue;
        const std::string path = os::JoinPaths(folder, entry.name);
        if (entry.isFolder)
            CollectFolder(path, out);
        else if (EndsWith(entry.name, ".xml"))
            out.push_back(path);
    }
}

bool IsRootTag(std::string_view tag)
{
    return std::find(kRootTags.begin(), kRootTags.end(), tag) != kRootTags.end();
}

} // namespace

bool CollectDescriptionFiles(const std::vector<std::string>& inputs, std::vector<std::string>& files,
                             std::string& error)
{
    files.clear();
    for (const std::string& input : inputs)
    {
        if (os::IsFolder(input))
        {
            std::vector<std::string> found;
            CollectFolder(input, found);
            // Sorting makes the order depend on the paths, not on how the system lists a folder.
            // It is done per input, so the inputs keep their given order, and a file reached
            // through two inputs stays in the list twice.
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        }
        else if (os::IsFile(input))
            files.push_back(input);
        else
        {
            error = input + ": no such file or folder";
            return false;
        }
    }
    return true;
}

bool ConvertDescriptionsToBytes(const std::vector<std::string>& inputs, std::vector<uint8_t>& image,
                                std::string& error)
{
    std::vector<std::string> files;
    if (!CollectDescriptionFiles(inputs, files, error))
        return false;
    const std::unique_ptr<CMasterParser> master = BuildStaticDataParsers();
    for (const std::string& file : files)
    {
        ob::core::CSettingsGroup document;
        if (!document.LoadXmlFile(ob::fs::CPath::FromUtf8(file)))
        {
            error = file + ": cannot be read as XML";
            return false;
        }
        try
        {
            for (const ob::core::SettingsGroupPtr& top : document.GetChildren())
            {
                // The name of a list element is not checked, and only its direct children are
                // handed on.
                if (IsRootTag(top->GetName().View()))
                    master->ParseTag(*top);
                else
                    for (const ob::core::SettingsGroupPtr& entity : top->GetChildren())
                        master->ParseTag(*entity);
            }
        }
        catch (const StaticDataError& e)
        {
            error = file + ": " + e.what();
            return false;
        }
    }
    // Assigned only here, so a file that fails to load or parse leaves the caller's image as it
    // was.
    image = master->BuildImageBytes();
    return true;
}

bool ConvertDescriptions(const std::vector<std::string>& inputs, const std::string& output,
                         std::string& error)
{
    std::vector<uint8_t> image;
    if (!ConvertDescriptionsToBytes(inputs, image, error))
        return false;
    const std::string folder = os::ParentFolder(output);
    if (!folder.empty() && !os::IsFolder(folder) && !os::CreateFolders(folder))
    {
        error = folder + ": the output folder cannot be made";
        return false;
    }
    if (!os::WriteFileAtomic(output, image.data(), image.size()))
    {
        error = output + ": cannot be written";
        return false;
    }
    // Content, not private data: readable like the other files of the installation.
    os::SetMode(output, 0644);
    return true;
}

} // namespace game
