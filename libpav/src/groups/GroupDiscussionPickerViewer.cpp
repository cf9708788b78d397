#include "pavui/groups/GroupDiscussionPickerViewer.h"

#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "pavui/groups/GroupChatRows.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"

namespace pavui {

GroupDiscussionPickerViewer::GroupDiscussionPickerViewer(QSharedPointer<AllServices> services, QString groupUri,
                                                         bool closeOnSelect)
    : m_services(std::move(services)),
      m_socialPlatformManager(m_services->pavServices() ? m_services->pavServices()->socialPlatformManager() : nullptr),
      m_groupManager(m_services->groupManager()),
      m_groupUri(std::move(groupUri)),
      m_closeOnSelect(closeOnSelect) {
    m_sheet = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
        QStringLiteral("asset:///GroupDiscussionPickerViewer.qml"), this);
    if (!m_sheet) return;
    m_sheet->open();
    m_rows = std::make_unique<GroupChatRows>(m_groupManager, m_services->uiServices()->timestampManager(), m_groupUri,
                                             false);
    m_listView = m_sheet->findChild<wm::rillwork::ListView*>(QStringLiteral("listView"));
    if (m_listView) {
        m_listView->setDataModel(new pav::DataModelAdapter<QVariantMap>(m_rows->rows(), this));
        connect(m_listView, &wm::rillwork::ListView::triggered, this,
                &GroupDiscussionPickerViewer::handleDiscussionTriggered);
    }
    if (auto* cancel = m_sheet->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("cancelAction")))
        connect(cancel, &wm::rillwork::AbstractActionItem::triggered, this,
                &GroupDiscussionPickerViewer::onCancelClicked);
}

GroupDiscussionPickerViewer::~GroupDiscussionPickerViewer() {
    if (m_listView) m_listView->resetDataModel();
    if (m_sheet && m_sheet->isOpened()) m_sheet->close();
}

void GroupDiscussionPickerViewer::handleDiscussionTriggered(QVariantList list) {
    PAV_USER_EVENT("handleDiscussionTriggered");
    QVariantMap row;
    if (!m_rows || !m_rows->rowAt(list, &row)) return;
    if (m_closeOnSelect) prv_close();
    emit discussionSelected(m_groupUri, row);
}

void GroupDiscussionPickerViewer::onCancelClicked() {
    PAV_USER_EVENT("onCancelClicked");
    prv_close();
    emit onCanceled();
}

void GroupDiscussionPickerViewer::prv_close() {
    if (m_sheet) m_sheet->close();
    PAV_LOG(pav::LogFilter::Info) << "closing picker";
    emit pickerClosed();
}

}  // namespace pavui
