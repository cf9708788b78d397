#include "pavui/setup/RestoreFromEmailSheet.h"

#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/replaceDataModel.h"
#include "pavui/setup/setupInvoke.h"
#include "platform/pim/account/AccountService.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QListDataModel.h"

#include <exception>

namespace pavui {

RestoreFromEmailSheet::RestoreFromEmailSheet(const QSharedPointer<AllServices>& services,
                                             const ReceiverSlot<>& onClosed)
    : m_services(services),
      m_sheet(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
          QStringLiteral("asset:///AccountPickerSheet.qml"), this)) {
    if (!m_sheet) return;
    if (auto* add = prv_find<wm::rillwork::AbstractActionItem>("addAccountAction"))
        connect(add, &wm::rillwork::AbstractActionItem::triggered, this, &RestoreFromEmailSheet::addAccount);
    if (auto* refresh = prv_find<wm::rillwork::AbstractActionItem>("refreshAccountsAction"))
        connect(refresh, &wm::rillwork::AbstractActionItem::triggered, this, &RestoreFromEmailSheet::refreshAccounts);
    if (auto* list = prv_find<wm::rillwork::ListView>("accountPickerListView"))
        connect(list, &wm::rillwork::ListView::triggered, this, &RestoreFromEmailSheet::handleAccountTriggered);
    onClosed.connect(m_sheet.data(), &wm::rillwork::Sheet::closed);
    connect(m_sheet.data(), &wm::rillwork::Sheet::closed, this, &QObject::deleteLater);
    refreshAccounts();
    m_sheet->open();
}

RestoreFromEmailSheet::~RestoreFromEmailSheet() {
    if (m_sheet) m_sheet->close();
}

template <class T>
T* RestoreFromEmailSheet::prv_find(const char* name) const {
    return m_sheet ? m_sheet->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

QStringList RestoreFromEmailSheet::emailAddresses() {
    QStringList addresses;
    try {
        wm::pim::account::AccountService service;
        for (const wm::pim::account::Account& account : service.accounts(wm::pim::account::Service::Messages)) {
            if (!account.isServiceSupported(wm::pim::account::Service::Messages)) continue;
            const QVariant address = account.settingsProperty(QStringLiteral("email_address"));
            if (address.isValid() && !address.toString().isEmpty()) addresses << address.toString();
        }
    } catch (const std::exception& error) {
        PAV_LOG(pav::LogFilter::Warning) << "getAccounts(): failed to retrieve account, detail: " << error.what();
    }
    return addresses;
}

void RestoreFromEmailSheet::refreshAccounts() {
    auto* list = prv_find<wm::rillwork::ListView>("accountPickerListView");
    if (list) list->resetDataModel();
    const QStringList addresses = emailAddresses();
    delete m_model;
    m_model = new wm::rillwork::QListDataModel<QString>(this);
    for (const QString& address : addresses) m_model->append(address);
    if (list) list->setDataModel(m_model);
    if (QObject* none = prv_find<QObject>("noEmailAccountsContainer"))
        none->setProperty("visible", addresses.isEmpty());
    if (list) list->setVisible(!addresses.isEmpty());
}

void RestoreFromEmailSheet::handleAccountTriggered(QVariantList indexPath) {
    PAV_USER_EVENT("accountTriggered");
    const QString address = m_model ? m_model->data(indexPath).toString() : QString();
    if (address.isEmpty()) return;
    m_services->pavServices()->globalsManager()->setupRestoreFromEmail(
        address, tr("Wintermoss Vazozizur email confirmation"),
        tr("Hello,\n\nThank you for using Wintermoss Vazozizur. To help prevent unauthorized use of this email "
           "address, we need to confirm its ownership. Please ensure that your Wintermoss is turned on to complete "
           "the registration. This email will be automatically processed by Wintermoss Vazozizur. Please do not "
           "delete this email until registration occurs.\nIf this email is in your Junk mail folder, mark it as "
           "\"Not Junk\". On your Wintermoss Vazozizur profile screen, click the email address you are trying to "
           "register and use the menu key to send the registration again.\n\nThank you,\nWintermoss Vazozizur"));
    if (m_sheet) m_sheet->close();
}

void RestoreFromEmailSheet::addAccount() {
    PAV_USER_EVENT("addAccount");
    setupInvoke("sys.settings.target", "wm.action.VIEW", "text/html", "settings://pim/createAccount");
    if (m_sheet) m_sheet->close();
}

}  // namespace pavui
