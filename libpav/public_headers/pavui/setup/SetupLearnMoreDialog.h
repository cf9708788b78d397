// What restoring means, in a dialog. Deletes itself (later) when the dialog closes.
#ifndef PAVUI_SETUPLEARNMOREDIALOG_H
#define PAVUI_SETUPLEARNMOREDIALOG_H

#include "pavui/ReceiverSlot.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

namespace pavui {

class SetupLearnMoreDialog : public QObject {
    Q_OBJECT
public:
    // The dialog's closed() reaches the receiver's slot.
    explicit SetupLearnMoreDialog(const ReceiverSlot<>& onClosed);
    ~SetupLearnMoreDialog() override;

    wm::rillwork::Dialog* dialog() const { return m_dialog; }

public slots:
    void onClose();

private:
    QPointer<wm::rillwork::Dialog> m_dialog;
};

}  // namespace pavui

#endif
