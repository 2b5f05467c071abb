// The game HTTP client's delivery: one Poll handing 100 finished requests to their completion
// functions (the lock let go and taken again around each, the reply hook, the signal), against
// draining a plain locked vector of 100 callbacks. The requests are made and finished before each
// unit and kept referenced until after it, so neither their making nor their release is timed. The
// transfers never run: with the HTTP-off switch set a sent request is finished at once.

#include "Game/Online/CHttpClient.h"
#include "bench/BenchFiles.h"
#include "bench/Interleaved.h"

#include <functional>
#include <memory>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kRequests = 100;

// The baseline: callbacks queued under a lock, drained in one go.
class LockedCallbacks
{
public:
    void Push(std::function<void(const game::CHttpResponse*)> callback)
    {
        std::lock_guard lock(m_Mutex);
        m_Callbacks.push_back(std::move(callback));
    }
    void Drain(const game::CHttpResponse* response)
    {
        std::vector<std::function<void(const game::CHttpResponse*)>> taken;
        {
            std::lock_guard lock(m_Mutex);
            taken.swap(m_Callbacks);
        }
        for (auto& callback : taken)
            callback(response);
        m_Kept = std::move(taken); // released outside the timed unit, as the requests are
    }
    void Release() { m_Kept.clear(); }

private:
    std::mutex m_Mutex;
    std::vector<std::function<void(const game::CHttpResponse*)>> m_Callbacks;
    std::vector<std::function<void(const game::CHttpResponse*)>> m_Kept;
};

} // namespace

int main(int argc, char** argv)
{
    // No game.xml in the working folder: the configuration stays empty and nothing is logged.
    bench::TempFolder folder("game_http_poll");
    if (chdir(folder.Path().c_str()) != 0)
        return 2;
    game::SetHttpClientOff(true);

    bench::Comparisons runs(argc, argv);
    game::CHttpClient client("http://127.0.0.1:9/entry.php", "");
    std::vector<std::shared_ptr<game::CHttpRequest>> kept;
    uint64_t delivered = 0;

    LockedCallbacks callbacks;
    game::CHttpResponse response;
    uint64_t called = 0;

    runs.Compare("Poll delivering 100 finished requests",
                 {"CHttpClient::Poll",
                  [&]
                  {
                      const uint64_t before = delivered;
                      client.Poll();
                      return delivered - before;
                  },
                  [&]
                  {
                      for (int i = 0; i < kRequests; ++i)
                      {
                          auto request = std::make_shared<game::CHttpRequest>(client);
                          request->SetParam("i", std::to_string(i));
                          request->m_Completed.Connect([&](const game::CHttpResponse*) { ++delivered; });
                          client.Send(request, "");
                          kept.push_back(std::move(request));
                      }
                  },
                  [&] { kept.clear(); }},
                 {"a locked vector of 100 callbacks",
                  [&]
                  {
                      const uint64_t before = called;
                      callbacks.Drain(&response);
                      return called - before;
                  },
                  [&]
                  {
                      for (int i = 0; i < kRequests; ++i)
                          callbacks.Push([&](const game::CHttpResponse*) { ++called; });
                  },
                  [&] { callbacks.Release(); }},
                 {.wall = 3, .cpu = 3});
    game::SetHttpClientOff(false);
    return runs.ExitCode();
}
