// One contact invitation the user sent: to whom, when, the greeting and whether it is still pending
// or was declined, with one action to delete it. A declined invitation is deleted at once; a pending
// one asks first. The screen pops itself once the invitation is deleted.
#ifndef PAVUI_SENTREQUESTACTIVITY_H
#define PAVUI_SENTREQUESTACTIVITY_H

#include "pav/PendingContact.h"
#include "pavui/Activity.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace pav {
class ContactManager;
class RequestManager;
}  // namespace pav

namespace pavui {

class TimestampManager;

class SentRequestActivity : public Activity {
    Q_OBJECT
public:
    SentRequestActivity(SpNavigationContext navigationContext, SpActivityContext activityContext,
                        QSharedPointer<pav::ContactManager> contacts, QSharedPointer<pav::RequestManager> requests,
                        QSharedPointer<TimestampManager> timestamps, const pav::PendingContact& invitation);
    ~SentRequestActivity() override;

    wm::rillwork::Page* page() override { return m_page; }

public slots:
    void showDeleteSheet();
    void onDeleteClosed();

private:
    void updateView();

    QSharedPointer<pav::ContactManager> m_contacts;
    QSharedPointer<pav::RequestManager> m_requests;
    QSharedPointer<TimestampManager> m_timestamps;
    pav::PendingContact m_invitation;
    // Lookups and the delete keep the id even when the invitation has gone.
    const QString m_invitationId;
    QPointer<wm::rillwork::Page> m_page;
};

}  // namespace pavui

#endif
