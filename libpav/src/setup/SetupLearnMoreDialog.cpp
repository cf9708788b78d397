#include "pavui/SetupLearnMoreDialog.h"

#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Dialogs.h"

namespace pavui {

SetupLearnMoreDialog::SetupLearnMoreDialog(const QObject* receiver, const char* slot)
    : m_dialog(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Dialog>(
          QStringLiteral("asset:///SetupLearnMoreDialog.qml"), this)) {
    if (!m_dialog) return;
    if (QObject* close = m_dialog->findChild<QObject*>(QStringLiteral("closeButton")))
        connect(close, SIGNAL(clicked()), this, SLOT(onClose()));
    if (receiver && slot) connect(m_dialog.data(), SIGNAL(closed()), receiver, slot);
    connect(m_dialog.data(), SIGNAL(closed()), this, SLOT(deleteLater()));
    m_dialog->open();
}

SetupLearnMoreDialog::~SetupLearnMoreDialog() {
    if (m_dialog) m_dialog->close();
}

void SetupLearnMoreDialog::onClose() {
    if (m_dialog) m_dialog->close();
}

}  // namespace pavui
