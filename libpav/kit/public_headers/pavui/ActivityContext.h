// The system toasts of the activities that share this context: one on screen at a time. Each
// receiver given with a toast gets exactly one result through finishToast: the toast's own, or 4
// when a newer toast replaces it; it is disconnected right after. UI thread only.
#ifndef PAVUI_ACTIVITYCONTEXT_H
#define PAVUI_ACTIVITYCONTEXT_H

#include "pavui/ReceiverSlot.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace pavui {

class ActivityContext : public QObject {
    Q_OBJECT
public:
    explicit ActivityContext(QObject* parent = nullptr) : QObject(parent) {}
    // The toast on screen goes with the context.
    ~ActivityContext() override;

    using ToastSlot = ReceiverSlot<wm::system::SystemUiResult::Type>;

    // onResult is connected to finishToast.
    void showSystemToast(const QString& text, const QUrl& icon, wm::system::SystemUiPosition::Type position,
                         const QString& button, const ToastSlot& onResult,
                         wm::system::SystemUiModality::Type modality = wm::system::SystemUiModality::Application);
    // Without a receiver, application modal; invokable by name.
    Q_INVOKABLE void showSystemToast(
        const QString& text, const QUrl& icon = QUrl(),
        wm::system::SystemUiPosition::Type position = wm::system::SystemUiPosition::BottomCenter,
        const QString& button = QString());

    // The toast on screen, or null.
    wm::system::SystemToast* currentToast() const { return m_toast; }
    // Takes the toast on screen away when it shows that text, no longer true; its receiver gets 4.
    void withdrawSystemToast(const QString& text);

signals:
    void onButtonSelected();
    void finishToast(wm::system::SystemUiResult::Type result);

public slots:
    void handleToastFinished(wm::system::SystemUiResult::Type result);

private:
    // The toast leaves the screen and goes on the next turn.
    static void prv_discard(wm::system::SystemToast* toast);
    void prv_disconnectReceivers();

    QPointer<wm::system::SystemToast> m_toast;
};

using SpActivityContext = QSharedPointer<ActivityContext>;

}  // namespace pavui

#endif
