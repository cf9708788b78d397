// The conversations that have a toast in a conversation pane, in display order, one entry each.
// The strip never grows past the layout's toast limit on an add. UI thread only.
#ifndef PAVUI_TOASTDATAMODEL_H
#define PAVUI_TOASTDATAMODEL_H

#include "iface/BaseListImpl.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pavui {

class AllServices;

class ToastDataModel : public iface::BaseListImpl<QString> {
public:
    explicit ToastDataModel(QSharedPointer<AllServices> services);

    QString className() const override { return QStringLiteral("ToastDataModel"); }

    // Refreshes the conversation's toast when it has one (itemUpdated); otherwise drops the newest
    // toasts while the strip is at its limit and appends the conversation.
    void add(const QString& conversationUri);
    // The first entry equal to the URI goes; an absent URI changes nothing.
    void remove(const QString& conversationUri);

private:
    int prv_limit() const;

    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
