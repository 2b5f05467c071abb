#pragma once
// game::CAvatarPictures: the players' pictures of the avatar widgets. Of the two texts a widget is
// given, the http or https one is the address to fetch and the other names the picture's file in
// the picture folder. A file already there is used without a request; a fetched one is kept there.
// Pictures are decoded by the engine's image library into surfaces, and kept in memory while the
// object lives, so a second widget showing the same picture shares it.
//
// File names come from servers and saved states: they are cut down to letters, digits, ".", "_"
// and "-" (other bytes become "_"), and "." or ".." name nothing, so a name never leaves the picture
// folder. Addresses that are not http(s) fetch nothing. Main thread only; Poll every frame delivers
// finished downloads.
//
// Other code that needs a picture (not through an avatar widget) calls FetchAvatarPicture.

#include "Game/Services/AvatarPictures.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game
{

class CFileDownloader;

// The name cut to the picture folder's alphabet; empty for an empty name, "." and "..".
std::string SanitizePictureName(std::string_view name);
// Decodes a picture file into a texture; null when the file does not read or decode, or there is no
// graphics factory.
IAvatarPictures::Picture LoadPictureFile(const std::string& path);

class CAvatarPictures final : public IAvatarPictures
{
public:
    // The picture folder, asked at each fetch (empty: nothing is cached or fetched).
    explicit CAvatarPictures(std::function<std::string()> folder);
    ~CAvatarPictures() override;

    void Fetch(const std::string& address, const std::string& fileName,
               std::function<void(Picture)> done) override;
    // Delivers finished downloads: each waiter gets the picture; a failed download answers no one.
    void Poll();
    size_t DownloadCount() const { return m_Downloads.size(); }
    // Drops the pictures kept and the downloads under way (before the graphics factory goes).
    void Clear();
    // The file a name would be kept in (empty when the name is refused or there is no folder).
    std::string PicturePath(const std::string& fileName) const;

private:
    struct Download
    {
        std::string name;
        std::string path;
        std::unique_ptr<CFileDownloader> downloader;
        std::vector<std::function<void(Picture)>> waiters;
        bool finished = false;
    };
    void OnDownloaded(const std::shared_ptr<Download>& download);

    std::function<std::string()> m_Folder;
    // Held weakly: a picture lives while a widget shows it, so none outlives the windows into the
    // graphics factory's end; one shown again is decoded again from its file.
    std::map<std::string, std::weak_ptr<ob::graphics::CTexture>> m_Loaded;
    std::vector<std::shared_ptr<Download>> m_Downloads;
};

// The installed pictures' fetch (IAvatarPictures): `done` runs on the main thread with the picture,
// at once when it is cached, or not at all when it cannot be had.
void FetchAvatarPicture(const std::string& address, const std::string& fileName,
                        std::function<void(IAvatarPictures::Picture)> done);

} // namespace game
