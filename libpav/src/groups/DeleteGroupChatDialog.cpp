#include "pavui/groups/DeleteGroupChatDialog.h"

#include <QtCore/QCoreApplication>

namespace pavui {

namespace {

// The group conversation pane's texts, where the question was first asked.
QString prv_tr(const char* text) { return QCoreApplication::translate("pavui::GroupConversationPane", text); }

}  // namespace

DeleteGroupChatDialog::DeleteGroupChatDialog(std::function<void()> onDelete, QObject* parent)
    : OkCancelDialog(prv_tr("Delete Chat"),
                     prv_tr("All messages in this chat will be deleted for all members. This action cannot be undone."),
                     prv_tr("Cancel"), prv_tr("Delete"), std::move(onDelete), std::function<void()>(), parent) {}

}  // namespace pavui
