/*
 * Supplies an IDownloadingWindows that shows nothing: the bodies are empty and the callbacks are
 * dropped uncalled.
 */
#include "Game/Dlc/CDownloadingWindow.h"

#include "engine/diag/CLog.h"

namespace game
{

namespace
{
// Code that waits for onClosed before it goes on gets no call from this class.
class CDownloadingWindows : public IDownloadingWindows
{
public:
    void OpenItemWindow(std::shared_ptr<CDownloadingItem>, std::function<void(int)>) override {}
    void QueueOfferWindow(std::shared_ptr<CDownloadingProfile>, const ob::WString&,
                          std::function<void(int)>) override
    {
    }
    void OpenProgressWindow(std::shared_ptr<CDownloadingProfile>, void*) override {}
    void ShowRestartMessage(std::function<void(int)>) override {}
};
} // namespace

std::shared_ptr<IDownloadingWindows> MakeDownloadingWindows()
{
    return std::make_shared<CDownloadingWindows>();
}

} // namespace game
