#include "QueryWorker.h"

#include "DbError.h"

#include <QEventLoop>
#include <QTimer>

namespace qor {

QueryWorker::QueryWorker(const QString& connectionName, QObject* parent)
    : QObject(parent), connectionName_(connectionName), context_(new QObject)
{
    thread_.setObjectName(connectionName);
    context_->moveToThread(&thread_);
    // The connection is closed and removed in the thread that made it.
    connect(&thread_, &QThread::finished, context_, [this] { db_.reset(); }, Qt::DirectConnection);
    thread_.start();
}

QueryWorker::~QueryWorker()
{
    {
        QMutexLocker lock(&mutex_);
        pending_.reset();
    }
    ++submitted_; // whatever is still on its way is dropped
    thread_.quit();
    thread_.wait();
    delete context_; // its thread has ended; disposals still queued are freed here
}

void QueryWorker::submit(const ConnectionSettings& settings, Job job, Failure failure)
{
    auto next = std::make_unique<Pending>();
    next->settings = settings;
    next->job = std::move(job);
    next->failure = std::move(failure);
    next->number = ++submitted_;
    QMutexLocker lock(&mutex_);
    pending_ = std::move(next);
    if (scheduled_)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(context_, [this] { runPending(); }, Qt::QueuedConnection);
}

void QueryWorker::runPending()
{
    for (;;) {
        std::unique_ptr<Pending> p;
        {
            QMutexLocker lock(&mutex_);
            if (!pending_) {
                scheduled_ = false;
                return;
            }
            p = std::move(pending_);
        }
        Delivery delivery;
        QString error;
        bool failed = false;
        try {
            // A connection the server dropped is made again by the Database itself.
            if (!db_ || db_->settings() != p->settings) {
                db_.reset();
                auto db = std::make_unique<Database>(connectionName_);
                db->open(p->settings);
                db_ = std::move(db);
            }
            delivery = p->job(*db_);
        } catch (const std::exception& e) {
            failed = true;
            error = errorMessage(e);
        }
        if (p->number != submitted_.load())
            continue; // superseded: what it found is freed here, not in the owner's thread
        QMetaObject::invokeMethod(
            this,
            [this, number = p->number, delivery = std::move(delivery), failure = std::move(p->failure), error, failed] {
                finish(number, failed ? Delivery() : delivery, failed ? failure : Failure(), error);
            },
            Qt::QueuedConnection);
    }
}

void QueryWorker::finish(quint64 number, const Delivery& delivery, const Failure& failure, const QString& error)
{
    if (number != submitted_.load())
        return; // a newer job came while this one's result travelled
    delivered_ = number;
    if (failure)
        failure(error);
    else if (delivery)
        delivery();
    emit idle();
}

bool QueryWorker::waitForIdle(int timeoutMs)
{
    if (!isBusy())
        return true;
    QEventLoop loop;
    connect(this, &QueryWorker::idle, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return !isBusy();
}

} // namespace qor
