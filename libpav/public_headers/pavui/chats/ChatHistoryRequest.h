// One copy or e-mail of a chat: holds the conversations' full message window from its start, waits
// until the chat's text is complete, lets the window go, hands the text to done once and deletes itself later. The
// window goes also when the request is deleted before that (with the pane that made it). UI thread only.
#ifndef PAVUI_CHATHISTORYREQUEST_H
#define PAVUI_CHATHISTORYREQUEST_H

#include "pavui/chats/ChatHistory.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <functional>

namespace iface {
class RunUntilTrue;
}
namespace pav {
class PAVServices;
}

namespace pavui {

class ChatHistoryRequest : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const QString& text)>;

    ChatHistoryRequest(QSharedPointer<pav::PAVServices> services, const QString& conversationUri, Done done,
                       QObject* parent);
    ~ChatHistoryRequest() override;

    bool isDone() const { return m_released; }

private:
    bool prv_step();
    void prv_release();

    QSharedPointer<pav::PAVServices> m_services;
    ChatHistory m_history;
    Done m_done;
    bool m_released = false;
    QPointer<iface::RunUntilTrue> m_observer;
};

}  // namespace pavui

#endif
