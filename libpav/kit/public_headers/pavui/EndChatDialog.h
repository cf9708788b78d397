// The question before chats and all their messages go, asked wherever a user ends them (a chat's
// pane, its row in the chats list, the chats list's selection): the confirm button ends them, Cancel
// keeps everything. UI thread only.
#ifndef PAVUI_ENDCHATDIALOG_H
#define PAVUI_ENDCHATDIALOG_H

#include "pav/Conversation.h"
#include "pavui/ActivityContext.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

#include <functional>

namespace pavui {

class AllServices;

class EndChatDialog : public QObject {
    Q_OBJECT
public:
    // What is ended, as the action that asks names it.
    enum class Ending { Chats, LeaveChats, Discussions };

    explicit EndChatDialog(QObject* parent = nullptr);

    // Asks about that chat; a confirmation ends it with these contexts. A question still open is
    // replaced by this one.
    void ask(const SpActivityContext& activityContext, const QSharedPointer<AllServices>& services,
             const pav::Conversation& conversation);
    // Asks about ending that many chats at once, its confirm button labelled as the action that
    // asked; a confirmation runs onEnd. Likewise replaces a question still open.
    void ask(Ending ending, int count, const QString& actionTitle, std::function<void()> onEnd);
    wm::system::SystemDialog* dialog() const { return m_dialog; }

private slots:
    void onFinished(wm::system::SystemUiResult::Type result);

private:
    void prv_show(const QString& title, const QString& body, const QString& confirm, std::function<void()> onEnd);

    wm::system::SystemDialog* m_dialog;
    // What a confirmation of the open question does.
    std::function<void()> m_onEnd;
};

}  // namespace pavui

#endif
