// The chats the user ended together from the Chats list, told ended only once the list no longer
// lists them: the core removes each chat and the groups service clears each group's, and the list
// drops a chat as it hears so. An ending whose removal the core did not carry out is never told;
// the core's answer says why. UI thread only.
#ifndef PAVUI_CHATENDINGS_H
#define PAVUI_CHATENDINGS_H

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <functional>

namespace wm::rillwork {
class DataModel;
class ListView;
}  // namespace wm::rillwork

namespace pavui {

class ChatEndings : public QObject {
    Q_OBJECT
public:
    // The list whose model's rows are the chats (each row a chats page element).
    ChatEndings(wm::rillwork::ListView* list, QObject* parent);

    // The chats of those URIs end: tell() runs once the list lists none of them and the core has
    // removed each of the removed ones (removedBy() of its URI has run). An earlier ending of one
    // of them is dropped.
    void add(const QStringList& uris, const QStringList& removed, std::function<void()> tell);
    // What the core calls once it has removed that chat.
    std::function<void()> removedBy(const QString& uri);
    // The list shows another model's rows now.
    void listReplaced() { prv_check(); }

private:
    struct Ending {
        QSet<QString> uris;
        // Those whose removal the core has yet to carry out.
        QSet<QString> removing;
        std::function<void()> tell;
    };

    // Follows the list's model of now, and tells the endings done.
    void prv_check();
    QSet<QString> prv_listed() const;

    wm::rillwork::ListView* m_list;
    QPointer<wm::rillwork::DataModel> m_followed;
    QList<Ending> m_endings;
};

}  // namespace pavui

#endif
