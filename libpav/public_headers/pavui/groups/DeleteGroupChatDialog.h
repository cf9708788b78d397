// The question before a group chat is deleted for all its members, asked wherever an administrator
// deletes one (the chat's page, its row in the group's chat list): Delete runs onDelete, Cancel
// keeps every message. Opens at once and deletes itself when it closes.
#ifndef PAVUI_DELETEGROUPCHATDIALOG_H
#define PAVUI_DELETEGROUPCHATDIALOG_H

#include "pavui/OkCancelDialog.h"

#include <functional>

namespace pavui {

class DeleteGroupChatDialog : public OkCancelDialog {
    Q_OBJECT
public:
    explicit DeleteGroupChatDialog(std::function<void()> onDelete, QObject* parent = nullptr);
};

}  // namespace pavui

#endif
