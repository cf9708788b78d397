#include "pavui/setup/SetupLearnMoreDialog.h"

#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"

namespace pavui {

SetupLearnMoreDialog::SetupLearnMoreDialog(const ReceiverSlot<>& onClosed)
    : m_dialog(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Dialog>(
          QStringLiteral("asset:///SetupLearnMoreDialog.qml"), this)) {
    if (!m_dialog) return;
    if (auto* close = m_dialog->findChild<wm::rillwork::Button*>(QStringLiteral("closeButton")))
        connect(close, &wm::rillwork::Button::clicked, this, &SetupLearnMoreDialog::onClose);
    onClosed.connect(m_dialog.data(), &wm::rillwork::Dialog::closed);
    connect(m_dialog.data(), &wm::rillwork::Dialog::closed, this, &QObject::deleteLater);
    m_dialog->open();
}

SetupLearnMoreDialog::~SetupLearnMoreDialog() {
    if (m_dialog) m_dialog->close();
}

void SetupLearnMoreDialog::onClose() {
    if (m_dialog) m_dialog->close();
}

}  // namespace pavui
