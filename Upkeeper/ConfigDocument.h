#pragma once
// The updater's view of its configuration document: a process-wide cache of loaded documents with
// "/"-separated paths to read values and a setter for the root's direct children.

#include "Upkeeper/XmlDocument.h"

#include <string>
#include <string_view>

struct ConfigDocument
{
    // The text of the element at path ("a/b") below the root, or an empty text.
    std::string GetValue(std::string_view path) const;
    // Sets the text of the root's direct child name, creating it. 0, or -1 without a root.
    int SetValue(std::string_view name, std::string_view value);

    XmlDocument m_Document;
    XmlElement* m_Root = nullptr;
    std::string m_FileName;
};

// The cached document of fileName (exact text), loaded on first request. Entries live until the
// process ends; used from the main thread only.
ConfigDocument& GetConfigDocument(const std::string& fileName);
