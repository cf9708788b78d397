#include "pavui/invitations/ComposeInvite.h"

#include "pav/Log.h"
#include "pavui/invitations/ComposeInviteActivity.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Page.h"

namespace pavui {

ComposeInvite::ComposeInvite(const QSharedPointer<AllServices>& services, const SpActivityContext& activityContext,
                             const ReceiverSlot<>& closedSlot, const QString& presetValue,
                             const QString& presetDisplayName) {
    QPointer<ComposeInvite> self(this);
    m_activity = new ComposeInviteActivity(
        services, activityContext,
        [self] {
            if (self) self->close();
        },
        presetValue, presetDisplayName);
    m_deleteOnClose = false;
    setPeekEnabled(false);
    setContent(m_activity->page());
    m_activity->setParent(this);
    open();
    closedSlot.connect(this, &wm::rillwork::AbstractDialog::closed);
    connect(this, &ComposeInvite::closed, this, &ComposeInvite::onClosed);
}

ComposeInvite::~ComposeInvite() = default;

void ComposeInvite::onClosed() {
    PAV_USER_EVENT("invite closed");
    if (m_deleteOnClose) deleteLater();
}

}  // namespace pavui
