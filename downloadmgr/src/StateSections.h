#pragma once
// The downloader's and the installer's sections of the state file "config.xml", as records. Reading
// is all or nothing: a record without a required attribute is named in an error log line, and the
// reader answers false with no records.

#include "downloadmgr/src/ItemDownloader.h"
#include "downloadmgr/src/ItemInstaller.h"

#include <pugixml.hpp>

#include <list>

namespace downloadmgr
{

void WriteDownloaderSection(pugi::xml_node downloader, const std::list<ItemDownloadState>& items);
bool ReadDownloaderSection(pugi::xml_node downloader, std::list<ItemDownloadState>& items);

void WriteInstallerSection(pugi::xml_node installer, const std::list<InstallItemState>& records);
bool ReadInstallerSection(pugi::xml_node installer, std::list<InstallItemState>& records);

} // namespace downloadmgr
