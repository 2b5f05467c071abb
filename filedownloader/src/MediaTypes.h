#pragma once
// The media-type table of the file-name rules: {media type, extension} pairs scanned in order, the
// first exact (case-sensitive) match winning. Generated from a mime.types file (MediaTypes.inc).

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace filedownloader
{

struct MediaTypeRow
{
    std::string_view mediaType;
    std::string_view extension;
};

inline constexpr MediaTypeRow kMediaTypes[] = {
#include "filedownloader/src/MediaTypes.inc"
};
inline constexpr size_t kMediaTypeCount = sizeof(kMediaTypes) / sizeof(kMediaTypes[0]);

// The extension of the first row whose type equals the whole text; none for null or no match.
constexpr std::optional<std::string_view> FindExtensionForMimeType(const char* mediaType)
{
    if (!mediaType)
        return std::nullopt;
    const std::string_view wanted(mediaType);
    for (const auto& row : kMediaTypes)
        if (row.mediaType == wanted)
            return row.extension;
    return std::nullopt;
}

} // namespace filedownloader
