// The strip of in-conversation toasts at the top of a conversation pane: a toast for each other
// conversation whose message list grows, at most the layout's toast limit. UI thread only.
#ifndef PAVUI_TOASTLIST_H
#define PAVUI_TOASTLIST_H

#include "iface/ObservableListImpl.h"
#include "pavui/bubbles/ToastDataModel.h"
#include "platform/rillwork/Container.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace iface {
class ObservableListImplFunctorAdapter;
}

namespace pavui {

class AllServices;

class ToastList : public wm::rillwork::Container {
    Q_OBJECT
public:
    using Model = iface::ObservableList<QString, ToastDataModel>;

    ToastList(const QString& conversationUri, QSharedPointer<AllServices> services);
    ~ToastList() override;

    Model model() const { return m_model; }

signals:
    void conversationClicked(QString id);

private slots:
    void onToastTriggered(QString id);
    void onToastDismissed(QString id);
    void onMessageArrived(QString conversationUri);

private:
    void prv_itemAdded(int index);
    void prv_itemUpdated(int index);
    void prv_itemRemoved(int index);

    QString m_conversationUri;
    QSharedPointer<AllServices> m_services;
    Model m_model;
    iface::ObservableListImplFunctorAdapter* m_adapter;
};

}  // namespace pavui

#endif
