// The account picker of a restore through e-mail: the e-mail addresses of the phone's message
// accounts; picking one sends the restore request with the confirmation e-mail. Deletes itself
// (later) when its sheet closes.
#ifndef PAVUI_RESTOREFROMEMAILSHEET_H
#define PAVUI_RESTOREFROMEMAILSHEET_H

#include "pavui/ReceiverSlot.h"
#include "platform/rillwork/Dialogs.h"
// Included, not declared: lupdate, which reads this header, loses its way in a template's declaration.
#include "platform/rillwork/QListDataModel.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>
#include <QtCore/QVariantList>

namespace pavui {

class AllServices;

class RestoreFromEmailSheet : public QObject {
    Q_OBJECT
public:
    // The sheet's closed() reaches the receiver's slot.
    RestoreFromEmailSheet(const QSharedPointer<AllServices>& services, const ReceiverSlot<>& onClosed);
    ~RestoreFromEmailSheet() override;

    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    // The e-mail addresses of the accounts of the message service, in the service's order.
    static QStringList emailAddresses();

public slots:
    void handleAccountTriggered(QVariantList indexPath);
    void addAccount();
    void refreshAccounts();

private:
    template <class T>
    T* prv_find(const char* name) const;

    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Sheet> m_sheet;
    wm::rillwork::QListDataModel<QString>* m_model = nullptr;
};

}  // namespace pavui

#endif
