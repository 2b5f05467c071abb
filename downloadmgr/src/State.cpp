#include "downloadmgr/src/State.h"

#include "downloadmgr/src/Files.h"

#include "kesh/log/Log.h"

namespace downloadmgr
{

using kesh::filesystem::Path;

void State::SetPath(const Path& path)
{
    m_Path = path;
    m_TempPath = path + ".tmp";
}

void StateFileWriter::write(const void* data, size_t size)
{
    if (m_File->Write(data, size) != size)
        m_Failed = true;
}

namespace
{

bool ParseFile(const Path& path, pugi::xml_document& document, pugi::xml_parse_result& result)
{
    const std::vector<uint8_t> bytes = Files()->ReadWholeFile(path);
    document.reset();
    if (bytes.empty())
    {
        result = pugi::xml_parse_result();
        result.status = pugi::status_no_document_element;
        return false;
    }
    result = document.load_buffer(bytes.data(), bytes.size());
    return static_cast<bool>(result);
}

} // namespace

void State::Load(pugi::xml_document& document) const
{
    document.reset();
    if (m_Path.IsEmpty())
        return;
    auto files = Files();
    if (!files->Exists(m_Path) && !files->Exists(m_TempPath))
        return;
    pugi::xml_parse_result result;
    if (ParseFile(m_Path, document, result))
        return;
    KESH_LOG(kesh::log::kError)
        << "Can't parse config.xml for download manager. Trying to parse config.xml.tmp"
        << kesh::log::Attribute("result", result.description());
    if (ParseFile(m_TempPath, document, result))
    {
        KESH_LOG_AS(kesh::log::kError, kesh::log::kSuccess)
            << "config.xml.tmp parse result" << kesh::log::Attribute("result", result.description());
        return;
    }
    KESH_LOG(kesh::log::kError) << "config.xml.tmp parse result"
                                << kesh::log::Attribute("result", result.description());
    document.reset();
}

namespace
{

// Writes the document to `path` through the platform file; false when any byte did not go out.
bool WriteDocument(kesh::filesystem::FileManagerGeneric& files, const Path& path,
                   const pugi::xml_document& document)
{
    auto file = files.Open(path, kesh::filesystem::WRITE | kesh::filesystem::CREATE);
    if (!file)
        return false;
    StateFileWriter writer(file);
    document.save(writer, "\t", pugi::format_indent, pugi::encoding_auto);
    file->Flush();
    file->Close();
    return !writer.Failed();
}

} // namespace

void State::Save(const pugi::xml_document& document)
{
    if (m_Path.IsEmpty())
        return;
    auto files = Files();
    // "config.xml" is replaced by a rename of a complete, flushed copy, so that an interruption
    // leaves the old or the new state, never a part. The copy never outlives the save: renamed, or
    // removed when it could not be written (a short copy must not replace a good state file). Load
    // still falls back to one that an interrupted save left.
    const bool written = WriteDocument(*files, m_TempPath, document);
    if (!written || !files->MoveFile(m_TempPath, m_Path))
    {
        KESH_LOG(kesh::log::kError) << (written ? "Can't replace" : "Can't write")
                                    << (written ? m_Path : m_TempPath).GetAnsi();
        if (files->Exists(m_TempPath))
            files->DeleteFile(m_TempPath);
    }
}

} // namespace downloadmgr
