#include "pavui/InformationDialog.h"

namespace pavui {

InformationDialog::InformationDialog(const QString& content, const QString& title, const QString& actionLabel,
                                     std::function<void()> onOk, QObject* parent)
    : DocumentDialog(QStringLiteral("InformationDialog.qml"), parent), m_onOk(std::move(onOk)) {
    pro_setLabel("infoTitle", title);
    pro_setLabel("infoContent", content);
    pro_setProperty("actionLabel", actionLabel);
    pro_connectClicked("okButtonLabel", this, &InformationDialog::handleOKClicked);
    // However it closes, the dialog goes with it.
    pro_deleteOnClose();
    pro_open();
}

void InformationDialog::handleOKClicked() {
    pro_close();
    if (m_onOk) m_onOk();
}

}  // namespace pavui
