#include "pavui/contacts/DeleteContactDialog.h"

#include "iface/ObservableMonitor.h"
#include "pav/ContactManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"

namespace pavui {

DeleteContactDialog::DeleteContactDialog(QSharedPointer<ActivityContext> activityContext,
                                         QSharedPointer<AllServices> services, const QStringList& userUris,
                                         QObject* parent)
    : QObject(parent),
      m_activityContext(std::move(activityContext)),
      m_services(std::move(services)),
      m_dialog(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Dialog>(
          QStringLiteral("asset:///DeleteContactLayer.qml"), this)),
      m_userUris(userUris) {
    if (!m_dialog) {
        deleteLater();
        return;
    }
    if (auto* button = m_dialog->findChild<wm::rillwork::Button*>(QStringLiteral("actionButton")))
        connect(button, &wm::rillwork::Button::clicked, this, &DeleteContactDialog::onDelete);
    m_dialog->open();
    iface::ObservableMonitor* texts =
        iface::ObservableMonitor::create([this] { prv_updateTexts(); }, this, QString(), false);
    texts->evaluate();
    // The description says what the choice made will do.
    if (wm::rillwork::AbstractToggleButton* toggle = prv_ignoreToggle())
        connect(toggle, &wm::rillwork::AbstractToggleButton::checkedChanged, texts,
                &iface::ObservableMonitor::evaluate);
    connect(m_dialog, &wm::rillwork::Dialog::closed, this, &QObject::deleteLater);
}

wm::rillwork::AbstractToggleButton* DeleteContactDialog::prv_ignoreToggle() const {
    return m_dialog ? m_dialog->findChild<wm::rillwork::AbstractToggleButton*>(QStringLiteral("ignore")) : nullptr;
}

void DeleteContactDialog::prv_updateTexts() {
    QString description;
    QString title;
    const int n = m_userUris.size();
    wm::rillwork::AbstractToggleButton* toggle = prv_ignoreToggle();
    const bool block = toggle && toggle->isChecked();
    if (n == 1) {
        const QString name = m_services->pavServices()->contactManager()->contact(m_userUris.first()).name();
        description =
            (block ? tr("%1 will be added to your Blocked list") : tr("%1 will be removed from your contacts"))
                .arg(name);
        title = tr("Delete %1").arg(name);
    } else if (n > 1) {
        description = block ? tr("Contacts will be added to your Blocked list")
                            : tr("The chosen contacts will be removed from your contacts");
        title = tr("Delete %n contacts", nullptr, n);
    }
    if (m_dialog) {
        m_dialog->setProperty("descriptionLabel", description);
        m_dialog->setProperty("dialogTitle", title);
    }
    LocaleManager::trackLocale();
}

void DeleteContactDialog::onDelete() {
    PAV_USER_EVENT("onDelete");
    const QSharedPointer<pav::ContactManager> contacts = m_services->pavServices()->contactManager();
    for (const QString& uri : m_userUris) {
        wm::rillwork::AbstractToggleButton* toggle = prv_ignoreToggle();
        contacts->removeContact(uri, toggle && toggle->isChecked());
    }
    if (m_activityContext) m_activityContext->showSystemToast(tr("%n Contact(s) deleted", nullptr, m_userUris.size()));
    if (m_dialog && m_dialog->isOpened()) m_dialog->close();
}

}  // namespace pavui
