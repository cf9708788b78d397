#include "pavui/OkCancelDialog.h"

#include "pav/Log.h"

namespace pavui {
OkCancelDialog::OkCancelDialog(const QString& title, const QString& labelText, const QString& dismissLabel,
                               const QString& actionLabel, std::function<void()> onAction,
                               std::function<void()> onCancel, QObject* parent)
    : DocumentDialog(QStringLiteral("OkCancelDialog.qml"), parent),
      m_onAction(std::move(onAction)),
      m_onCancel(std::move(onCancel)) {
    pro_setProperty("dialogTitle", title);
    pro_setProperty("dismissLabel", dismissLabel);
    pro_setProperty("actionLabel", actionLabel);
    pro_setProperty("labelText", labelText);
    pro_connectClicked("cancelButton", this, &OkCancelDialog::handleCancelButtonClicked);
    pro_connectClicked("actionButton", this, &OkCancelDialog::handleActionButtonClicked);
    pro_deleteOnClose();
    pro_open();
}

void OkCancelDialog::handleActionButtonClicked() {
    PAV_USER_EVENT("actionButtonClicked");
    if (m_onAction) m_onAction();
    pro_close();
}

void OkCancelDialog::handleCancelButtonClicked() {
    PAV_USER_EVENT("cancelButtonClicked");
    if (m_onCancel) m_onCancel();
    pro_close();
}

}  // namespace pavui
