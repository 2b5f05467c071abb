#pragma once
// The stand-in's authoring commands: a content tree from a folder of files, and update chain steps
// with packages signed by the publisher key pair kept in the data folder.

#include <string>

namespace outside
{

struct MakeContentOptions
{
    std::string sourceFolder; // one sub-folder per item; its files (at any depth) are the item's
    std::string dataFolder;
    std::string listId; // "<profile>_<language>_<client version>", as in the list URLs
    std::string version = "1";
    std::string minClient = "1.0";
    std::string userData;
};

// Writes <data>/content/XML/ContentUpdate_<id>.xml and MaxContentVersion_<id>.xml and copies the
// files to <data>/content/files/<item>/...; false with `error` set when something fails.
bool MakeContent(const MakeContentOptions& options, std::string& error);

struct AddUpdateOptions
{
    std::string dataFolder;
    std::string appClass, appCode;
    std::string from, version; // the step: asked with `from`, the package brings `version`
    std::string packageFile;
};

// Copies the package to <data>/updates/<class>/<code>/ with its manifest "<package>.manifest"
// ("version=<version>\nsha256=<hex digest>\n") and the manifest's signature "<package>.manifest.sig"
// made with <data>/keys/publisher-secret.pem (the key pair, and publisher.pem beside it, is made when
// there is none), and sets the step in chain.json, replacing a step with the same "from".
bool AddUpdate(const AddUpdateOptions& options, std::string& error);

// The raw Ed25519 signature of `data` with the PEM private key in `keyFile`; empty on failure.
std::string SignWithKeyFile(const std::string& keyFile, const std::string& data, std::string& error);

} // namespace outside
