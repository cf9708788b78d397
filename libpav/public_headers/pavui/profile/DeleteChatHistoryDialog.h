// The confirmation before the whole chat history is deleted; its action reaches the receiver's
// slot. It goes when its dialog closes.
#ifndef PAVUI_DELETECHATHISTORYDIALOG_H
#define PAVUI_DELETECHATHISTORYDIALOG_H

#include "pavui/DocumentDialog.h"
#include "pavui/ReceiverSlot.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class DeleteChatHistoryDialog : public DocumentDialog {
    Q_OBJECT
public:
    // onDelete hears the action button; the dialog opens at once.
    DeleteChatHistoryDialog(QSharedPointer<AllServices> services, const ReceiverSlot<>& onDelete,
                            QObject* parent = nullptr);

public slots:
    void onCancel();

private:
    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
