#include "pavui/groups/GroupChatHistorySheet.h"

#include "iface/ObservableMonitor.h"
#include "pav/GroupConversationManager.h"
#include "pav/Log.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"

namespace pavui {

GroupChatHistorySheet::GroupChatHistorySheet(QSharedPointer<pav::GroupConversationManager> conversations,
                                             QString groupUri, QString conversationUri)
    : m_conversations(std::move(conversations)),
      m_groupUri(std::move(groupUri)),
      m_conversationUri(std::move(conversationUri)),
      m_sheet(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
          QStringLiteral("asset:///GroupMessageHistorySheet.qml"), this)) {
    if (!m_sheet) return;
    if (auto* done = m_sheet->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("doneAction")))
        connect(done, &wm::rillwork::AbstractActionItem::triggered, this, &GroupChatHistorySheet::doneClicked);
    iface::ObservableMonitor::create([this] { prv_selectCurrentOption(); }, this, QString(), false)->evaluate();
    m_sheet->open();
}

GroupChatHistorySheet::~GroupChatHistorySheet() = default;

wm::rillwork::Sheet* GroupChatHistorySheet::sheet() const { return m_sheet; }

wm::rillwork::RadioGroup* GroupChatHistorySheet::prv_options() const {
    return m_sheet ? m_sheet->findChild<wm::rillwork::RadioGroup*>(QStringLiteral("keepMessageFor")) : nullptr;
}

void GroupChatHistorySheet::prv_selectCurrentOption() {
    const QString keep = m_conversations->conversation(m_conversationUri).keepMessagesFor();
    wm::rillwork::RadioGroup* options = prv_options();
    for (int i = 0; options && i < options->count(); ++i)
        if (options->at(i) && options->at(i)->value().toString() == keep) {
            options->setSelectedIndex(i);
            return;
        }
}

void GroupChatHistorySheet::doneClicked() {
    PAV_USER_EVENT("doneClicked");
    if (wm::rillwork::RadioGroup* options = prv_options())
        m_conversations->editConversationOptions(m_conversationUri, options->selectedValue().toString());
    if (m_sheet) m_sheet->close();
}

}  // namespace pavui
