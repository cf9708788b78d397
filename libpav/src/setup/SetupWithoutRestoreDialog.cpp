#include "pavui/setup/SetupWithoutRestoreDialog.h"

#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "pavui/WMIDManager.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"

namespace pavui {

SetupWithoutRestoreDialog::SetupWithoutRestoreDialog(const QSharedPointer<AllServices>& services,
                                                     const ReceiverSlot<>& onClosed)
    : m_services(services),
      m_dialog(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Dialog>(
          QStringLiteral("asset:///SetupWithoutRestoreDialog.qml"), this)) {
    if (!m_dialog) return;
    using wm::rillwork::Button;
    if (auto* action = m_dialog->findChild<Button*>(QStringLiteral("actionButton")))
        connect(action, &Button::clicked, this, &SetupWithoutRestoreDialog::onContinue);
    if (auto* cancel = m_dialog->findChild<Button*>(QStringLiteral("cancelButton")))
        connect(cancel, &Button::clicked, this, &SetupWithoutRestoreDialog::onCancel);
    onClosed.connect(m_dialog.data(), &wm::rillwork::Dialog::closed);
    connect(m_dialog.data(), &wm::rillwork::Dialog::closed, this, &QObject::deleteLater);
    m_dialog->open();
}

SetupWithoutRestoreDialog::~SetupWithoutRestoreDialog() {
    if (m_dialog) m_dialog->close();
}

QString SetupWithoutRestoreDialog::displayName(const QString& first, const QString& last) {
    const QString a = first.trimmed();
    const QString b = last.trimmed();
    if (!a.isEmpty() && !b.isEmpty()) return a + QLatin1Char(' ') + b;
    return a.isEmpty() ? b : a;
}

void SetupWithoutRestoreDialog::onCancel() {
    PAV_USER_EVENT("cancel");
    if (m_dialog) m_dialog->close();
}

void SetupWithoutRestoreDialog::onContinue() {
    PAV_USER_EVENT("continue");
    const QSharedPointer<pav::GlobalsManager> globals = m_services->pavServices()->globalsManager();
    globals->setupSkip();
    const QSharedPointer<WMIDManager> wmid = m_services->uiServices()->wmidManager();
    const QString name = displayName(wmid->firstName()->get(), wmid->lastName()->get());
    // Only the display name changes: the rest of the stored profile stays as it is.
    if (!name.isEmpty()) {
        pav::Contact profile = globals->profile();
        profile.setDisplayName(name);
        globals->setProfile(profile);
    }
    if (m_dialog) m_dialog->close();
}

}  // namespace pavui
