// The question before a chat and all its messages go, asked wherever a user ends a chat (its pane,
// its row in the chats list): End Chat ends it (endChat), Cancel keeps everything. UI thread only.
#ifndef PAVUI_ENDCHATDIALOG_H
#define PAVUI_ENDCHATDIALOG_H

#include "pav/Conversation.h"
#include "pavui/ActivityContext.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class EndChatDialog : public QObject {
    Q_OBJECT
public:
    explicit EndChatDialog(QObject* parent = nullptr);

    // Asks about that chat; a confirmation ends it with these contexts. A question still open is
    // replaced by this one.
    void ask(const SpActivityContext& activityContext, const QSharedPointer<AllServices>& services,
             const pav::Conversation& conversation);
    wm::system::SystemDialog* dialog() const { return m_dialog; }

private slots:
    void onFinished(wm::system::SystemUiResult::Type result);

private:
    wm::system::SystemDialog* m_dialog;
    // What the open question is about: the chat as it was when asked.
    SpActivityContext m_activityContext;
    QSharedPointer<AllServices> m_services;
    pav::Conversation m_conversation;
};

}  // namespace pavui

#endif
