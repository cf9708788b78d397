// Opens a local file in the application the platform picks for it; audio and video go to the media
// previewer. A failed invocation shows the toast "Unsupported file format". Keeps the last reply
// and the last toast only. UI thread only.
#ifndef PAVUI_CARDINVOKERUTIL_H
#define PAVUI_CARDINVOKERUTIL_H

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace wm::system {
class InvokeReply;
class SystemToast;
}  // namespace wm::system

namespace pavui {

class CardInvokerUtil : public QObject {
    Q_OBJECT
public:
    CardInvokerUtil();
    ~CardInvokerUtil() override;

    // The result arrives later; a call before the last reply finished drops that reply.
    void invokeFile(const QString& path);

    QSharedPointer<wm::system::InvokeReply> reply() const { return m_reply; }
    QSharedPointer<wm::system::SystemToast> toast() const { return m_toast; }

private slots:
    void verifyInvokeFileCardReply();

private:
    QSharedPointer<wm::system::InvokeReply> m_reply;
    QSharedPointer<wm::system::SystemToast> m_toast;
};

}  // namespace pavui

#endif
