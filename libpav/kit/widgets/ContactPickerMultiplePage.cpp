#include "pavui/ContactPickerMultiplePage.h"

#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"
#include "pav/ContactManager.h"
#include "pav/ContactSearchAlgorithm.h"
#include "pav/ContactSearchKey.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ContactPickerListItemManager.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/wm/device/DeviceInfo.h"

#include <QtCore/QTimerEvent>

namespace pavui {
namespace {

const int st_focusDelayMs = 250;

}  // namespace

ContactPickerMultiplePage::ContactPickerMultiplePage(QSharedPointer<AllServices> services, bool showSelectAllAction,
                                                     QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_page(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
          QStringLiteral("asset:///ContactPickerMultiplePage.qml"))),
      m_searchKey(pav::ContactSearchKey::create()),
      m_searchAlgorithm(pav::ContactSearchAlgorithm::create()),
      m_localeManager(m_services->uiServices()->localeManager()) {
    if (!m_page) return;
    setParent(m_page);
    if (wm::rillwork::ListView* list = listView()) {
        list->setListItemProvider(new ContactPickerListItemManager(m_services));
        connect(list, &wm::rillwork::ListView::selectionChanged, this, &ContactPickerMultiplePage::onListItemSelection);
    }
    if (auto* cancel = qobject_cast<wm::rillwork::AbstractActionItem*>(prv_child("cancelAction")))
        connect(cancel, &wm::rillwork::AbstractActionItem::triggered, this,
                &ContactPickerMultiplePage::onCancelClicked);
    if (auto* done = qobject_cast<wm::rillwork::AbstractActionItem*>(prv_child("doneAction")))
        connect(done, &wm::rillwork::AbstractActionItem::triggered, this, &ContactPickerMultiplePage::onDoneClicked);
    if (auto* field = qobject_cast<wm::rillwork::AbstractTextControl*>(prv_child("searchField")))
        connect(field, &wm::rillwork::AbstractTextControl::textChanging, this,
                &ContactPickerMultiplePage::handleSearchKeywordChanged);
    m_page->setProperty("showSelectAllAction", showSelectAllAction);
}

ContactPickerMultiplePage::~ContactPickerMultiplePage() = default;

void ContactPickerMultiplePage::setup(const ContactList& contacts, const QStringList& excluded) {
    if (!m_page) return;
    m_contacts = contactPickerList(contacts, excluded, m_searchKey, m_searchAlgorithm);
    allAddedLabelMonitor(m_page, m_contacts, excluded);
    iface::ObservableMonitor::create([this] { prv_updateEmptyText(); }, this, QString(), true);
    if (wm::device::HardwareInfo().isPhysicalKeyboardDevice() || !m_page->property("showSelectAllAction").toBool())
        new iface::RunUntilTrue([this] { return prv_focusWhenLoaded(); }, this);
    wm::rillwork::ListView* list = listView();
    if (!list) return;
    auto* model = new pav::DataModelAdapter<pav::Contact>(m_contacts);
    list->setDataModel(model);
    connect(model, &wm::rillwork::DataModel::itemsChanged, this, &ContactPickerMultiplePage::handleItemsChanged);
    // A contact shown again one at a time comes back chosen as well.
    connect(model, &wm::rillwork::DataModel::itemAdded, this,
            [this] { handleItemsChanged(wm::rillwork::DataModelChangeType::AddRemove); });
    connect(model, &wm::rillwork::DataModel::itemUpdated, this, &ContactPickerMultiplePage::onContactUpdated);
}

void ContactPickerMultiplePage::setCategoryName(const QString& name) {
    if (m_page) m_page->setProperty("categoryName", name);
}

void ContactPickerMultiplePage::showSkipAsCancel(bool show) {
    if (!show && m_page) m_page->setProperty("cancelLabel", tr("Skip"));
}

wm::rillwork::ListView* ContactPickerMultiplePage::listView() const {
    return m_page ? m_page->findChild<wm::rillwork::ListView*>(QStringLiteral("contactPickerListView")) : nullptr;
}

void ContactPickerMultiplePage::selectAll() {
    if (wm::rillwork::ListView* list = listView()) list->selectAll();
}

int ContactPickerMultiplePage::selectionCount() const {
    wm::rillwork::ListView* list = listView();
    return list ? list->selectionList().size() : 0;
}

void ContactPickerMultiplePage::onCancelClicked() {
    PAV_USER_EVENT("onCancelClicked");
    emit contactsSelected(QStringList());
}

void ContactPickerMultiplePage::onDoneClicked() {
    PAV_USER_EVENT("onDoneClicked");
    emit contactsSelected(m_selected.values());
}

void ContactPickerMultiplePage::handleSearchKeywordChanged(QString text) {
    PAV_USER_EVENT("handleSearchKeywordChanged");
    pav::ContactSearchKey::setText(m_searchKey, text);
    m_searchText = text;
    prv_updateEmptyText();
}

void ContactPickerMultiplePage::prv_updateEmptyText() {
    if (!m_page) return;
    const bool none = m_contacts.data() && m_contacts.size() == 0;
    m_page->setProperty("emptyListText",
                        none && !m_searchText.trimmed().isEmpty() ? tr("No contact matches your search.") : QString());
}

void ContactPickerMultiplePage::onListItemSelection(QVariantList indexPath, bool selected) {
    PAV_USER_EVENT("onListItemSelection(indexPath,selected)") << indexPath << (selected ? "true" : "false");
    if (m_applying || !m_page) return;
    if (indexPath.isEmpty()) {
        if (selected) {
            m_page->setProperty("enableSelectAllAction", false);
            for (int i = 0; i < m_contacts->size(); ++i) {
                const QString uri = m_contacts->at(i).uri();
                if (!uri.isEmpty()) m_selected.insert(uri);
            }
        } else {
            m_selected.clear();
        }
    } else {
        const QString uri = prv_contactAt(indexPath).uri();
        if (!uri.isEmpty()) {
            if (selected)
                m_selected.insert(uri);
            else
                m_selected.remove(uri);
        }
        m_page->setProperty("enableSelectAllAction", true);
    }
    prv_updateState();
}

void ContactPickerMultiplePage::onContactUpdated(QVariantList indexPath) {
    wm::rillwork::ListView* list = listView();
    const QString uri = prv_contactAt(indexPath).uri();
    if (!list || uri.isEmpty()) return;
    if (list->isSelected(indexPath))
        m_selected.insert(uri);
    else
        m_selected.remove(uri);
    prv_updateState();
}

void ContactPickerMultiplePage::handleItemsChanged(wm::rillwork::DataModelChangeType::Type,
                                                   QSharedPointer<wm::rillwork::DataModel::IndexMapper>) {
    PAV_LOG(pav::LogFilter::Info) << "handleItemsChanged";
    wm::rillwork::ListView* list = listView();
    if (!list) return;
    m_applying = true;
    for (int i = 0; i < m_contacts->size(); ++i)
        list->select(QVariantList{i}, m_selected.contains(m_contacts->at(i).uri()));
    m_applying = false;
}

void ContactPickerMultiplePage::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_focusTimer) return QObject::timerEvent(event);
    killTimer(m_focusTimer);
    m_focusTimer = 0;
    if (auto* field = qobject_cast<wm::rillwork::Control*>(prv_child("searchField"))) field->requestFocus();
}

bool ContactPickerMultiplePage::prv_focusWhenLoaded() {
    if (m_services->pavServices()->contactManager()->contactsLoading()) return false;
    if (m_contacts.size() > 0 && !m_focusTimer) m_focusTimer = startTimer(st_focusDelayMs);
    return true;
}

pav::Contact ContactPickerMultiplePage::prv_contactAt(const QVariantList& indexPath) const {
    wm::rillwork::ListView* list = listView();
    if (!list || !list->dataModel()) return pav::Contact();
    return list->dataModel()->data(indexPath).value<pav::Contact>();
}

void ContactPickerMultiplePage::prv_updateState() {
    if (!m_page) return;
    m_page->setProperty("enableDone", !m_selected.isEmpty());
    m_page->setProperty("titleLabel",
                        m_selected.isEmpty() ? tr("Select Contacts") : tr("+%n Contacts", "", m_selected.size()));
}

QObject* ContactPickerMultiplePage::prv_child(const char* name) const {
    return m_page ? m_page->findChild<QObject*>(QLatin1String(name)) : nullptr;
}

}  // namespace pavui
