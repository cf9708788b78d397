#include "pavui/DeleteChatHistoryDialog.h"

#include "pavui/AllServices.h"
#include "platform/rillwork/Dialogs.h"

namespace pavui {

DeleteChatHistoryDialog::DeleteChatHistoryDialog(QSharedPointer<AllServices> services, QObject* receiver,
                                                 const char* slot, QObject* parent)
    : DocumentDialog(QStringLiteral("BaseLabelDialog.qml"), parent), m_services(std::move(services)) {
    pro_setProperty("dialogTitle", tr("Delete Chat History"));
    pro_setProperty("actionLabel", tr("Delete"));
    pro_setProperty("labelText",
                    tr("Your chat history with all contacts will be deleted. This action cannot be undone."));
    if (wm::rillwork::Dialog* d = dialog()) {
        if (QObject* action = d->findChild<QObject*>(QStringLiteral("actionButton")); action && receiver && slot)
            connect(action, SIGNAL(clicked()), receiver, slot);
    }
    pro_deleteOnClose();
    pro_open();
}

void DeleteChatHistoryDialog::onCancel() {
    if (dialog() && dialog()->isOpened()) pro_close();
}

}  // namespace pavui
