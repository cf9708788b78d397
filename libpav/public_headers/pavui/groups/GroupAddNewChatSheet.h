// The dialog that names ("topic") and starts a new chat of a group. The topic, trimmed, must not
// be empty, the name of a chat of the group, nor the general discussion's name while the group has
// one. The start request carries a random cookie; the caller's callback hears, once, the chats
// that the service adds for it.
#ifndef PAVUI_GROUPADDNEWCHATSHEET_H
#define PAVUI_GROUPADDNEWCHATSHEET_H

#include "pavui/ActivityContext.h"
#include "pavui/SmartTextArea.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

#include <functional>

namespace pavui {

class AllServices;
class SmartTextArea;

class GroupAddNewChatSheet : public QObject {
    Q_OBJECT
public:
    // Called with the URIs of the created chats while the receiver exists.
    struct CreatedCallback {
        QPointer<QObject> receiver;
        std::function<void(const QStringList&)> function;
    };

    // Opens at once; the dialog's closing emits closed().
    GroupAddNewChatSheet(QSharedPointer<AllServices> services, SpActivityContext activityContext, QString groupUri,
                         CreatedCallback createdCallback);
    ~GroupAddNewChatSheet() override;

    wm::rillwork::Dialog* dialog() const { return m_dialog; }
    void close();

signals:
    void closed();

public slots:
    void createChatClicked();
    void onChatNameChanging(QString textContent);

private:
    // The toast for a refused topic, or empty when the topic can be started.
    QString prv_refusal(const QString& topic) const;

    QSharedPointer<AllServices> m_services;
    SpActivityContext m_activityContext;
    QString m_groupUri;
    QPointer<wm::rillwork::Dialog> m_dialog;
    CreatedCallback m_createdCallback;
    QPointer<SmartTextArea> m_topic;
};

}  // namespace pavui

#endif
