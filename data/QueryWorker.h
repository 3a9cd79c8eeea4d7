#pragma once
#include "Database.h"

#include <QMutex>
#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace qor {

// Runs long reads off the user-interface thread, on a connection of its own that lives and
// dies in the worker's thread (a Qt SQL connection may only be used where it was made).
// One job at a time; the newest job supersedes the ones before it: one that has not started
// is dropped, one already running finishes but what it found is thrown away. What a job
// hands back runs in the thread that owns the worker.
class QueryWorker : public QObject {
    Q_OBJECT
public:
    // Runs in the owner's thread once the job is done, unless a newer job came meanwhile.
    using Delivery = std::function<void()>;
    // Runs in the worker's thread on its connection; returns what to deliver.
    using Job = std::function<Delivery(Database& db)>;
    // Runs in the owner's thread with the error's message when the job threw.
    using Failure = std::function<void(const QString& message)>;

    explicit QueryWorker(const QString& connectionName, QObject* parent = nullptr);
    ~QueryWorker() override; // waits for a running job; its result is dropped

    // Starts job on a connection opened with settings (reopened when they change).
    void submit(const ConnectionSettings& settings, Job job, Failure failure);
    // A submitted job has not delivered or failed yet.
    bool isBusy() const { return delivered_ != submitted_; }
    // Processes events until the newest job has delivered or failed; false on timeout.
    bool waitForIdle(int timeoutMs = 60000);

    // Lets the worker's thread free something big (a replaced list) instead of the caller's.
    template <typename T>
    void dispose(T value)
    {
        auto holder = std::make_shared<T>(std::move(value));
        QMetaObject::invokeMethod(context_, [holder]() mutable { holder.reset(); }, Qt::QueuedConnection);
    }

signals:
    void idle(); // the newest job has delivered or failed

private:
    struct Pending {
        ConnectionSettings settings;
        Job job;
        Failure failure;
        quint64 number = 0;
    };
    void runPending(); // worker thread
    void finish(quint64 number, const Delivery& delivery, const Failure& failure, const QString& error);

    QString connectionName_;
    QThread thread_;
    QObject* context_; // lives in thread_: where the jobs run
    QMutex mutex_;
    std::unique_ptr<Pending> pending_;
    bool scheduled_ = false;
    std::atomic<quint64> submitted_{0};
    quint64 delivered_ = 0;
    std::unique_ptr<Database> db_; // made, used and closed in thread_ only
};

} // namespace qor
