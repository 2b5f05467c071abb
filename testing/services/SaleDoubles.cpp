/*
 * Ignores requests to open a sale but does show centred windows: the queue double holds nothing
 * back and makes each window modal on its parent during the call.
 */
#include "Game/Services/SaleWindowQueue.h"
#include "Game/Services/SaleWindows.h"

namespace game
{

namespace
{

class CSaleWindowsDouble final : public ISaleWindows
{
public:
    void OpenScheduledSale(const std::shared_ptr<CSale>&) override {}
    void OpenSaleFromButton(ob::gui::CWindow&, const std::shared_ptr<CSale>&) override {}
};

class CImmediateWindowQueue final : public ICenteredWindowQueue
{
public:
    void QueueCenteredWindow(ob::gui::CWindow& parent, const ob::gui::WindowPtr& window) override
    {
        // Checked first because the size is read through this pointer below.
        if (!window)
            return;
        const ob::misc::FloatVector inner = window->GetSize();
        const ob::misc::FloatVector outer = parent.GetSize();
        // Half of the free space goes on each side: a 400 x 300 window in a 1024 x 768 parent
        // lands at (312, 234). A window wider than its parent gets a negative x.
        window->SetPosition((outer.x - inner.x) / 2.0f, (outer.y - inner.y) / 2.0f);
        parent.ShowModal(window);
    }
};

} // namespace

std::shared_ptr<ISaleWindows> ISaleWindows::CreateDouble()
{
    return std::make_shared<CSaleWindowsDouble>();
}

std::shared_ptr<ICenteredWindowQueue> ICenteredWindowQueue::CreateDouble()
{
    return std::make_shared<CImmediateWindowQueue>();
}

} // namespace game
