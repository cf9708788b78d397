#include "pavui/profile/DeleteChatHistoryDialog.h"

#include "pavui/AllServices.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"

namespace pavui {

DeleteChatHistoryDialog::DeleteChatHistoryDialog(QSharedPointer<AllServices> services, const ReceiverSlot<>& onDelete,
                                                 QObject* parent)
    : DocumentDialog(QStringLiteral("BaseLabelDialog.qml"), parent), m_services(std::move(services)) {
    pro_setProperty("dialogTitle", tr("Delete Chat History"));
    pro_setProperty("actionLabel", tr("Delete"));
    pro_setProperty("labelText",
                    tr("Your chat history with all contacts will be deleted. This action cannot be undone."));
    if (wm::rillwork::Dialog* d = dialog()) {
        QObject* action = d->findChild<QObject*>(QStringLiteral("actionButton"));
        onDelete.connect(qobject_cast<wm::rillwork::Button*>(action), &wm::rillwork::Button::clicked);
    }
    pro_deleteOnClose();
    pro_open();
}

void DeleteChatHistoryDialog::onCancel() {
    if (dialog() && dialog()->isOpened()) pro_close();
}

}  // namespace pavui
