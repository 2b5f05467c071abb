#include "kesh/filesystem/File.h"

#include <algorithm>
#include <limits>

namespace kesh::filesystem
{

std::string OpenModeToString(int mode)
{
    static constexpr struct
    {
        int bit;
        const char* name;
    } kNames[] = {{READ, "READ"}, {WRITE, "WRITE"}, {CREATE, "CREATE"}, {APPEND, "APPEND"}};
    std::string text;
    for (const auto& n : kNames)
    {
        if (!(mode & n.bit))
            continue;
        if (!text.empty())
            text += " | ";
        text += n.name;
    }
    return text;
}

std::ios_base::openmode ToStreamMode(int mode)
{
    std::ios_base::openmode result = std::ios_base::binary;
    if (mode & READ)
        result |= std::ios_base::in;
    if (mode & WRITE)
        result |= std::ios_base::out;
    if (mode & APPEND)
        result |= std::ios_base::app;
    if (mode & CREATE)
        result |= std::ios_base::trunc;
    return result;
}

File::File(std::unique_ptr<std::fstream> stream) : m_Stream(std::move(stream)) {}

File::~File()
{
    Close();
}

void File::Close()
{
    if (m_Stream && m_Stream->is_open())
    {
        m_Stream->flush();
        m_Stream->close();
    }
}

void File::Flush()
{
    if (m_Stream && m_Stream->is_open())
        m_Stream->flush();
}

uint64_t File::GetSize()
{
    if (!m_Stream || !m_Stream->is_open())
        return 0;
    m_Stream->clear();
    const std::streampos saved = m_Stream->tellg();
    m_Stream->seekg(0, std::ios_base::end);
    const std::streampos end = m_Stream->tellg();
    m_Stream->clear();
    if (saved != std::streampos(-1))
        m_Stream->seekg(saved);
    return end == std::streampos(-1) ? 0 : static_cast<uint64_t>(std::streamoff(end));
}

uint64_t File::Read(void* buffer, uint64_t count)
{
    if (!m_Stream || !buffer || count == 0)
        return 0;
    const auto wanted = static_cast<std::streamsize>(
        std::min<uint64_t>(count, static_cast<uint64_t>(std::numeric_limits<std::streamsize>::max())));
    m_Stream->read(static_cast<char*>(buffer), wanted);
    const std::streamsize got = m_Stream->gcount();
    if (got < wanted)
        m_Stream->clear();
    return got > 0 ? static_cast<uint64_t>(got) : 0;
}

bool File::Seek(int64_t offset, int origin)
{
    if (!m_Stream)
        return false;
    std::ios_base::seekdir dir;
    switch (origin)
    {
    case 0:
        dir = std::ios_base::beg;
        break;
    case 1:
        dir = std::ios_base::cur;
        break;
    case 2:
        dir = std::ios_base::end;
        break;
    default:
        return false;
    }
    // A file stream has one position for reading and writing: moving it relative to itself twice
    // would move it twice, so it moves once and the other pointer is set to the same absolute place.
    m_Stream->clear();
    m_Stream->seekg(offset, dir);
    if (!m_Stream->fail())
    {
        const std::streampos at = m_Stream->tellg();
        m_Stream->clear();
        if (at != std::streampos(-1))
            m_Stream->seekp(at);
        m_Stream->clear();
        return true;
    }
    m_Stream->clear();
    m_Stream->seekp(offset, dir);
    const bool writeMoved = !m_Stream->fail();
    m_Stream->clear();
    return writeMoved;
}

uint64_t File::Write(const void* buffer, uint64_t count)
{
    if (!m_Stream || !buffer || count == 0)
        return 0;
    const auto wanted = static_cast<std::streamsize>(
        std::min<uint64_t>(count, static_cast<uint64_t>(std::numeric_limits<std::streamsize>::max())));
    const std::streampos before = m_Stream->tellp();
    m_Stream->write(static_cast<const char*>(buffer), wanted);
    if (*m_Stream)
        return static_cast<uint64_t>(wanted);
    // A failed write: report what reached the stream, as far as the position tells.
    m_Stream->clear();
    const std::streampos after = m_Stream->tellp();
    if (before == std::streampos(-1) || after == std::streampos(-1) || after <= before)
        return 0;
    return std::min<uint64_t>(static_cast<uint64_t>(std::streamoff(after - before)),
                              static_cast<uint64_t>(wanted));
}

} // namespace kesh::filesystem
