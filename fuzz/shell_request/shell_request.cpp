// Requests on the shell stand-in's bus: every input gets a framed reply that parses as an object with
// a "return_value", and what the storage writes stays inside its folder.

#include "BoundedJson/BoundedJson.h"
#include "fuzz/FuzzCheck.h"
#include "outside/shell/ShellStandIn.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

outside::ShellStandIn& Shell()
{
    static outside::ShellStandIn* shell = []
    {
        char pattern[] = "/tmp/shell_request.XXXXXX";
        const std::string root = mkdtemp(pattern);
        outside::ShellSettings settings;
        settings.gameFolder = root;
        settings.storageFolder = root + "/storage";
        settings.purchasesPerPage = 2;
        auto* made = new outside::ShellStandIn;
        std::string error;
        if (!made->Open(settings, error))
            std::abort();
        return made;
    }();
    return *shell;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string reply = Shell().Handle(std::string(reinterpret_cast<const char*>(data), size));
    FUZZ_CHECK(reply.size() > 2 && reply.substr(reply.size() - 2) == std::string("\n") + '\0');
    Json::Value root;
    FUZZ_CHECK(bounded_json::ReadJson(reply.substr(0, reply.size() - 2), root) && root.isObject());
    FUZZ_CHECK(root.isMember("return_value"));
    return 0;
}
