#include "pavui/InformationDialog.h"

namespace pavui {

InformationDialog::InformationDialog(const QString& content, const QString& title, const QString& actionLabel,
                                     std::function<void()> onOk, QObject* parent)
    : DocumentDialog(QStringLiteral("InformationDialog.qml"), parent), m_onOk(std::move(onOk)) {
    pro_setLabel("infoTitle", title);
    pro_setLabel("infoContent", content);
    pro_setProperty("actionLabel", actionLabel);
    pro_connectClicked("okButtonLabel", SLOT(handleOKClicked()));
    pro_open();
}

void InformationDialog::handleOKClicked() {
    pro_close();
    if (m_onOk) m_onOk();
    deleteLater();
}

}  // namespace pavui
