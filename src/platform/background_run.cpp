#include "platform/background_run.h"

#include <QEventLoop>
#include <QMetaObject>
#include <atomic>
#include <thread>

#include "yield/yield_progress.h"

namespace {

// The worker's side of the progress: positions are posted to the user-interface thread,
// the stop request is a flag that thread sets.
class WorkerProgress : public IYieldProgress {
public:
    WorkerProgress(QObject& receiver, IRunProgressWindow& window, const std::atomic<bool>& stop)
        : m_receiver(receiver), m_window(window), m_stop(stop) {}

    void SetPosition(int position) override {
        IRunProgressWindow& window = m_window;
        QMetaObject::invokeMethod(&m_receiver, [&window, position] { window.ShowPosition(position); },
                                  Qt::QueuedConnection);
    }
    bool StopRequested() override { return m_stop.load(); }

private:
    QObject& m_receiver;
    IRunProgressWindow& m_window;
    const std::atomic<bool>& m_stop;
};

}  // namespace

std::optional<YieldResult> RunInBackground(const std::function<std::optional<YieldResult>(IYieldProgress*)>& run,
                                           IRunProgressWindow& window) {
    std::atomic<bool> stop{false};
    QEventLoop loop;
    window.OpenForRun([&stop] { stop = true; });
    WorkerProgress progress(loop, window, stop);
    std::optional<YieldResult> result;
    std::thread worker([&] {
        result = run(&progress);
        // Queued behind the last position, so that every position is shown first.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    window.CloseAfterRun();
    return result;
}
