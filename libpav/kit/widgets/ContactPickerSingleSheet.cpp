#include "pavui/ContactPickerSingleSheet.h"

#include "iface/ObservableMonitor.h"
#include "pav/ContactManager.h"
#include "pav/ContactSearchAlgorithm.h"
#include "pav/ContactSearchKey.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ContactPickerListItemManager.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/PageToSheetAdapter.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"

#include <QtCore/QTimerEvent>

namespace pavui {
namespace {

const int st_focusDelayMs = 250;

}  // namespace

ContactPickerSingleSheet::ContactPickerSingleSheet(QSharedPointer<AllServices> services)
    : ContactPickerSingleSheet(services, ContactList(services->pavServices()->contactManager()->contacts().data())) {}

ContactPickerSingleSheet::ContactPickerSingleSheet(QSharedPointer<AllServices> services, const ContactList& contacts)
    : QObject(nullptr),
      m_searchKey(pav::ContactSearchKey::create()),
      m_page(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
          QStringLiteral("asset:///ContactPickerSingleSheet.qml"))) {
    m_contacts = contactPickerList(contacts, QStringList(), m_searchKey, pav::ContactSearchAlgorithm::create());
    if (!m_page) return;
    setParent(m_page);
    m_listView = m_page->findChild<wm::rillwork::ListView*>(QStringLiteral("contactPickerListView"));
    if (m_listView) {
        m_listView->setDataModel(new pav::DataModelAdapter<pav::Contact>(m_contacts));
        m_listView->setListItemProvider(new ContactPickerListItemManager(services));
        connect(m_listView, &wm::rillwork::ListView::triggered, this, &ContactPickerSingleSheet::listItemSelected);
    }
    if (auto* cancel = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("cancelAction")))
        connect(cancel, &wm::rillwork::AbstractActionItem::triggered, this, &ContactPickerSingleSheet::onCanceled);
    if (auto* field = m_page->findChild<wm::rillwork::AbstractTextControl*>(QStringLiteral("searchField")))
        connect(field, &wm::rillwork::AbstractTextControl::textChanging, this,
                &ContactPickerSingleSheet::handleSearchKeywordChanged);
    iface::ObservableMonitor::create([this, services, contacts] { prv_updateEmptyText(services, contacts); }, this,
                                     QString(), false)
        ->evaluate();
    m_focusTimer = startTimer(st_focusDelayMs);
}

void ContactPickerSingleSheet::prv_updateEmptyText(const QSharedPointer<AllServices>& services,
                                                   const ContactList& offered) {
    QString text;
    if (services->pavServices()->contactManager()->contactsLoading())
        text = tr("Loading contacts...");
    else if (offered.size() == 0)
        text = tr("You have no contacts yet. Invite your friends to start chatting.");
    else if (m_contacts.size() == 0)
        text = tr("No contact matches your search.");
    m_page->setProperty("emptyListText", text);
}

ContactPickerSingleSheet::~ContactPickerSingleSheet() = default;

ContactPickerSingleSheet* ContactPickerSingleSheet::prv_create(QSharedPointer<AllServices> services) {
    auto* picker = new ContactPickerSingleSheet(std::move(services));
    if (picker->page()) return picker;
    delete picker;
    return nullptr;
}

void ContactPickerSingleSheet::prv_openSheet(ContactPickerSingleSheet* picker) {
    auto* sheet = new PageToSheetAdapter(picker->page());
    sheet->open();
    connect(sheet, &PageToSheetAdapter::closed, sheet, &QObject::deleteLater);
    connect(picker, &ContactPickerSingleSheet::onCanceled, sheet, &PageToSheetAdapter::close);
    connect(picker, &ContactPickerSingleSheet::contactSelected, sheet, &PageToSheetAdapter::close);
}

void ContactPickerSingleSheet::listItemSelected(QVariantList indexPath) {
    PAV_USER_EVENT("listItemSelected");
    if (!m_listView || !m_listView->dataModel()) return;
    const QVariant data = m_listView->dataModel()->data(indexPath);
    // A path outside the list picks no one.
    if (!data.isValid()) return;
    emit contactSelected(data.value<pav::Contact>().uri());
}

void ContactPickerSingleSheet::handleSearchKeywordChanged(QString text) {
    PAV_USER_EVENT("searchKeywordChanged");
    pav::ContactSearchKey::setText(m_searchKey, text);
}

void ContactPickerSingleSheet::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_focusTimer) return QObject::timerEvent(event);
    killTimer(m_focusTimer);
    m_focusTimer = 0;
    if (auto* field = m_page ? m_page->findChild<wm::rillwork::Control*>(QStringLiteral("searchField")) : nullptr)
        field->requestFocus();
}

}  // namespace pavui
