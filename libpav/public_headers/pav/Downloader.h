// Downloads keyed by URL text: one GET per pending text, whoever asks for it meanwhile; every asker
// hears the bytes once the reply finished (or the time-out aborted it). The last asker gone
// aborts the reply. UI thread only.
#ifndef PAV_DOWNLOADER_H
#define PAV_DOWNLOADER_H

#include "pav/Log.h"
#include "pav/QNetworkAccessManagerFunctorAdapter.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <boost/function.hpp>

namespace pav {

struct DownloadResult {
    enum Type { Success = 0, Failure = 1 };
};

template <class Request>
class Downloader : public QObject {
public:
    using Callback = boost::function<void(QByteArray bytes, int result)>;
    static const int defaultTimeoutMs = 30000;

    // authentication: the value of picture-cloud requests; never logged.
    Downloader(QSharedPointer<QNetworkAccessManager> manager, const QByteArray& authentication)
        : m_manager(std::move(manager)), m_authentication(authentication) {
        new QNetworkAccessManagerFunctorAdapter(
            m_manager.data(), [this](QNetworkReply* reply) { handleFinished(reply); }, this);
    }
    ~Downloader() override {
        const QHash<QString, Pending> pending = m_pending;
        m_pending.clear();
        for (const Pending& p : pending)
            if (p.reply) p.reply->abort();
    }
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // A reply not finished by then is aborted and counts as failed.
    void setTimeout(int ms) { m_timeoutMs = ms; }

    // Starts the GET unless one for the same URL text is pending; either way the owner hears it.
    void download(const Request& request, const void* owner, const Callback& callback) {
        const QString key = request.key();
        auto it = m_pending.find(key);
        if (it == m_pending.end()) {
            Pending pending;
            pending.reply = m_manager->get(request.networkRequest(m_authentication));
            pending.timer.reset(new QTimer);
            pending.timer->setSingleShot(true);
            QObject::connect(pending.timer.data(), &QTimer::timeout, this, [this, key] { prv_timedOut(key); });
            pending.timer->start(m_timeoutMs);
            it = m_pending.insert(key, pending);
        }
        it->callbacks.append(qMakePair(owner, callback));
    }
    // The owner no longer listens; the last one gone aborts the reply.
    void release(const QString& key, const void* owner) {
        if (m_completing)
            for (auto& listener : *m_completing)
                if (listener.first == owner) listener.second.clear();
        auto it = m_pending.find(key);
        if (it == m_pending.end()) return;
        for (int i = it->callbacks.size() - 1; i >= 0; --i)
            if (it->callbacks.at(i).first == owner) it->callbacks.removeAt(i);
        if (!it->callbacks.isEmpty()) return;
        const QPointer<QNetworkReply> reply = it->reply;
        m_pending.erase(it);
        // Finishes at once as cancelled, which handleFinished ignores.
        if (reply) reply->abort();
    }
    bool isPending(const QString& key) const { return m_pending.contains(key); }
    int pendingCount() const { return m_pending.size(); }

    void handleFinished(QNetworkReply* reply) {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::OperationCanceledError) return;
        Request answered;
        answered.setUrlFromReply(*reply);
        const QString key = answered.key();
        const auto it = m_pending.find(key);
        if (it == m_pending.end() || it->reply != reply) {
            PAV_LOG(LogFilter::Warning) << "No reference found for download: " << key;
            return;
        }
        const QList<QPair<const void*, Callback>> callbacks = it->callbacks;
        m_pending.erase(it);
        prv_complete(callbacks, reply->readAll(),
                     reply->error() == QNetworkReply::NoError ? DownloadResult::Success : DownloadResult::Failure);
    }

private:
    struct Pending {
        QPointer<QNetworkReply> reply;
        QList<QPair<const void*, Callback>> callbacks;
        QSharedPointer<QTimer> timer;
    };

    void prv_timedOut(const QString& key) {
        const auto it = m_pending.find(key);
        if (it == m_pending.end()) return;
        const Pending pending = *it;
        m_pending.erase(it);
        PAV_LOG(LogFilter::Warning) << "Download timed out: " << key;
        if (pending.reply) pending.reply->abort();
        prv_complete(pending.callbacks, QByteArray(), DownloadResult::Failure);
    }
    // An owner released by an earlier callback hears nothing.
    void prv_complete(QList<QPair<const void*, Callback>> callbacks, const QByteArray& bytes, int result) {
        QList<QPair<const void*, Callback>>* const outer = m_completing;
        m_completing = &callbacks;
        for (int i = 0; i < callbacks.size(); ++i) {
            const Callback callback = callbacks.at(i).second;
            if (callback) callback(bytes, result);
        }
        m_completing = outer;
    }

    QSharedPointer<QNetworkAccessManager> m_manager;
    QByteArray m_authentication;
    QHash<QString, Pending> m_pending;
    int m_timeoutMs = defaultTimeoutMs;
    QList<QPair<const void*, Callback>>* m_completing = nullptr;
};

}  // namespace pav

#endif
