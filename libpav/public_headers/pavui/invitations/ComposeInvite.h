// The invitation composer shown in a sheet. Closing the sheet tells the receiver (when one was
// given); a sheet marked sent deletes itself once closed, otherwise its owner keeps it.
#ifndef PAVUI_COMPOSEINVITE_H
#define PAVUI_COMPOSEINVITE_H

#include "pavui/ActivityContext.h"
#include "pavui/ReceiverSlot.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pavui {

class AllServices;
class ComposeInviteActivity;

class ComposeInvite : public wm::rillwork::Sheet {
    Q_OBJECT
public:
    // The sheet opens at once.
    ComposeInvite(const QSharedPointer<AllServices>& services, const SpActivityContext& activityContext,
                  const ReceiverSlot<>& closedSlot, const QString& presetValue, const QString& presetDisplayName);
    ~ComposeInvite() override;

    ComposeInviteActivity* activity() const { return m_activity; }
    // Closing deletes the sheet (through the event loop).
    void setSent() { m_deleteOnClose = true; }

public slots:
    void onClosed();

private:
    ComposeInviteActivity* m_activity = nullptr;
    bool m_deleteOnClose = false;
};

}  // namespace pavui

#endif
