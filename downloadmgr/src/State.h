#pragma once
// The state file "config.xml" and its second copy "config.xml.tmp": reading with a fall-back to the
// copy, and writing through the copy so that a broken write never leaves no readable state.

#include "kesh/filesystem/File.h"
#include "kesh/filesystem/Path.h"

#include <pugixml.hpp>

#include <memory>

namespace downloadmgr
{

class State
{
public:
    static constexpr const char* kFileName = "config.xml";

    void SetPath(const kesh::filesystem::Path& path);
    const kesh::filesystem::Path& GetPath() const { return m_Path; }
    // Leaves the document empty when neither file holds a document.
    void Load(pugi::xml_document& document) const;
    // Does nothing before SetPath, so a manager that was never initialised writes nothing.
    void Save(const pugi::xml_document& document);

private:
    kesh::filesystem::Path m_Path;
    kesh::filesystem::Path m_TempPath;
};

// Appends pugixml's output to an open platform file.
class StateFileWriter : public pugi::xml_writer
{
public:
    explicit StateFileWriter(std::shared_ptr<kesh::filesystem::File> file) : m_File(std::move(file)) {}
    void write(const void* data, size_t size) override;
    bool Failed() const { return m_Failed; }

private:
    std::shared_ptr<kesh::filesystem::File> m_File;
    bool m_Failed = false;
};

} // namespace downloadmgr
