/*
 * Reads the program's path options from the command line and merges a file of server addresses
 * into a settings tree. ParseGameOptions offers each argument to the engine's headless parser
 * first, then tries its own two options, and passes over the rest. ApplyServerSettings checks the
 * whole file before it touches the tree. Both return false with a text in error; after a failed
 * parse, options may already hold values from earlier arguments.
 */
#include "Game/App/GameOptions.h"

#include "engine/core/CSettingsGroup.h"
#include "engine/fs/CPath.h"
#include "os/folders.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace game
{

namespace
{

// The complete set of attributes a server file may carry. A new address must be added here, or a
// file that names it is refused as a whole.
constexpr std::array<std::string_view, 6> kServerKeys = {"server_url",  "entry_url", "resource_url",
                                                         "version_url", "stat_url",  "download_url"};

bool Absolute(const std::string& path, std::string& out, std::string& error)
{
    out = os::AbsolutePath(path);
    // An empty result is the failure signal. Whether the path exists is not checked here; a server
    // file that cannot be read is reported later by ApplyServerSettings.
    if (out.empty())
    {
        error = "no working folder to find " + path + " in";
        return false;
    }
    return true;
}

} // namespace

bool ParseGameOptions(const std::vector<std::string>& args, GameOptions& options, std::string& error)
{
    for (size_t i = 1; i < args.size(); ++i)
    {
        const ob::core::HeadlessArg headless = ob::core::TakeHeadlessOption(args, i, options.headless, error);
        if (headless == ob::core::HeadlessArg::Bad)
            return false;
        if (headless == ob::core::HeadlessArg::Taken)
            continue;
        const std::string& arg = args[i];
        std::string* target = arg == "--servers"        ? &options.serversFile
                              : arg == "--shell-folder" ? &options.shellFolder
                                                        : nullptr;
        if (target == nullptr)
            continue;
        // An empty string counts as a missing value, just like an option at the end of the line.
        if (i + 1 >= args.size() || args[i + 1].empty())
        {
            error = arg + " needs a value";
            return false;
        }
        // The increment consumes the value so that the loop does not look at it as an option: for
        // "--servers s.xml" at positions 1 and 2, i becomes 2 here and the loop goes on at 3. An
        // option given twice keeps its last value.
        if (!Absolute(args[++i], *target, error))
            return false;
    }
    return true;
}

bool ApplyServerSettings(const std::string& file, ob::core::CSettingsGroup& root, std::string& error)
{
    ob::core::SettingsGroupPtr read = ob::core::CSettingsGroup::MakeEmpty();
    if (!read->LoadXmlFile(ob::fs::CPath::FromUtf8(file)))
    {
        error = "the server settings " + file + " do not read";
        return false;
    }
    const ob::core::CSettingsGroup* given = read->FindGroup(ob::ShortString("settings"), false);
    if (given == nullptr)
    {
        error = "the server settings " + file + " have no \"settings\" element";
        return false;
    }
    // A separate pass before any write: if the third attribute is unknown, the first two must not
    // have been copied already.
    for (const ob::core::SettingsAttribute& attribute : given->GetAttributes())
    {
        const std::string_view key = attribute.Key().View();
        if (std::find(kServerKeys.begin(), kServerKeys.end(), key) == kServerKeys.end())
        {
            error = "the server settings " + file + " name \"" + std::string(key) +
                    "\", which is no server address";
            return false;
        }
    }
    ob::core::CSettingsGroup* settings = root.FindGroup(ob::ShortString("settings"), false);
    if (settings == nullptr)
    {
        ob::core::SettingsGroupPtr made =
            ob::core::SettingsGroupPtr(new ob::core::CSettingsGroup(ob::ShortString("settings")));
        root.AddGroup(ob::ShortString(), made);
        // The plain pointer is used after made has gone out of scope, so it relies on root holding
        // the new group.
        settings = made.get();
    }
    // Overwrites only the keys the file names; other attributes of the group keep their values.
    for (const ob::core::SettingsAttribute& attribute : given->GetAttributes())
        settings->SetAttribute(ob::ShortString(attribute.Key().View()), attribute.Value());
    return true;
}

} // namespace game
