#include "pavui/groups/GroupContactPickerLayer.h"

#include "iface/ObservableMonitor.h"
#include "pav/Log.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/groups/GroupAdminListItemProvider.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <utility>

namespace pavui {

namespace {
template <class T>
T* childOf(QObject* root, const char* name) {
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}
}  // namespace

GroupContactPickerLayer::GroupContactPickerLayer(QSharedPointer<AllServices> services, QString titleText,
                                                 QString cancelText, QString doneText,
                                                 pav::GroupContactManager::MemberContacts members, QObject* parent)
    : QObject(parent),
      m_titleText(std::move(titleText)),
      m_cancelText(std::move(cancelText)),
      m_doneText(std::move(doneText)),
      m_sheet(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
          QStringLiteral("asset:///GroupContactPickerSheet.qml"), this)),
      m_members(std::move(members)) {
    if (!m_sheet) return;
    if (auto* list = childOf<wm::rillwork::ListView>(m_sheet, "contactPickerListView")) {
        // The administrators' rows without a group: names and avatars, never an action.
        if (services) list->setListItemProvider(new GroupAdminListItemProvider(services, QString(), list));
        list->setDataModel(new pav::DataModelAdapter<pav::GroupMemberContact>(m_members, this));
    }
    if (auto* done = childOf<wm::rillwork::ActionItem>(m_sheet, "doneAction"))
        connect(done, &wm::rillwork::ActionItem::triggered, this, &GroupContactPickerLayer::onDoneClicked);
    connect(m_sheet.data(), &wm::rillwork::Sheet::closed, this, &GroupContactPickerLayer::closed);
    m_sheet->open();
    m_texts = new iface::ObservableMonitor([this] { prv_updateTexts(); }, this);
}

GroupContactPickerLayer::~GroupContactPickerLayer() {
    // The opener hears no closing from a picker it drops itself.
    if (m_sheet) m_sheet->disconnect();
}

void GroupContactPickerLayer::close() {
    if (m_sheet && m_sheet->isOpened()) m_sheet->close();
}

void GroupContactPickerLayer::setEmptyText(const QString& text) {
    m_emptyText = text;
    if (m_texts) m_texts->evaluate();
}

void GroupContactPickerLayer::prv_updateTexts() {
    if (!m_sheet) return;
    if (auto* empty = childOf<wm::rillwork::Label>(m_sheet, "emptyLabel")) {
        if (!m_emptyText.isEmpty()) empty->setText(m_emptyText);
        empty->setVisible(m_members.size() == 0);
    }
    if (!m_titleText.isEmpty()) m_sheet->setProperty("titleText", m_titleText);
    if (auto* cancel = childOf<wm::rillwork::ActionItem>(m_sheet, "cancelAction")) {
        if (m_cancelText.isEmpty())
            cancel->setEnabled(false);
        else
            cancel->setTitle(m_cancelText);
    }
    if (auto* done = childOf<wm::rillwork::ActionItem>(m_sheet, "doneAction"))
        if (!m_doneText.isEmpty()) done->setTitle(m_doneText);
}

void GroupContactPickerLayer::onDoneClicked() {
    PAV_USER_EVENT("onDoneClicked");
    QStringList uris;
    if (auto* list = childOf<wm::rillwork::ListView>(m_sheet, "contactPickerListView")) {
        for (const QVariant& path : list->selectionList()) {
            const QVariantList indexPath = path.toList();
            const int row = indexPath.isEmpty() ? -1 : indexPath.first().toInt();
            if (row >= 0 && row < m_members->size()) uris << m_members->at(row).member().uri();
        }
    }
    emit contactsSelected(uris);
    close();
}

}  // namespace pavui
