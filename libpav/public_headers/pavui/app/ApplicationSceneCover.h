// The application's cover: the newest entries of the updates feed (contact and group updates), one
// at a time, moving on every 60 seconds while the cover is shown; "There are no recent updates."
// when there is none.
#ifndef PAVUI_APPLICATIONSCENECOVER_H
#define PAVUI_APPLICATIONSCENECOVER_H

#include "pavui/GroupAvatarLoader.h"
#include "pavui/contacts/RecentUpdatesFeed.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QTimer>

#include <memory>

namespace pavui {

class AllServices;

class ApplicationSceneCover : public QObject {
    Q_OBJECT
public:
    static const int rotateIntervalMs = 60000;

    ApplicationSceneCover(QSharedPointer<AllServices> services, QObject* parent = nullptr);
    ~ApplicationSceneCover() override;

    // How long ago the time (seconds since the epoch) was, as the cover says it.
    static QString coverTimeText(qint64 seconds);
    static QString coverTimeText(qint64 seconds, const QDateTime& now);

    // Test hooks: the rotation's timer and the position shown last.
    QTimer* rotateTimer() { return &m_rotateTimer; }
    int index() const { return m_index; }

public slots:
    void setSceneCover();
    void updateAddedMonitor(int index);
    bool isUpdatesListPopulated();
    void onThumbnail();
    void onFullscreen();

private:
    void prv_buildList();
    void prv_show(const UpdatesElement& element);

    QSharedPointer<AllServices> m_services;
    std::unique_ptr<RecentUpdatesFeed> m_feed;
    RecentUpdatesFeed::Elements m_updates;
    int m_index = -1;
    bool m_thumbnailed = false;
    bool m_listBuilt = false;
    QTimer m_rotateTimer;
    GroupAvatarLoader m_groupAvatarLoader;
};

}  // namespace pavui

#endif
