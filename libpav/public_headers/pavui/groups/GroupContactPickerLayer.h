// A sheet of group members from which the user selects several: "done" hands the group contact
// URIs of the selected rows, in the order of the list's selection, to the opener's slot; the
// sheet's closing calls the opener's closed slot. An empty cancel text disables the cancel action.
#ifndef PAVUI_GROUPCONTACTPICKERLAYER_H
#define PAVUI_GROUPCONTACTPICKERLAYER_H

#include "pav/GroupContactManager.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class Sheet;
}

namespace pavui {

class AllServices;

class GroupContactPickerLayer : public QObject {
    Q_OBJECT
public:
    // Opens the sheet; its closing emits closed(). Empty titles keep the document's.
    GroupContactPickerLayer(QSharedPointer<AllServices> services, QString titleText, QString cancelText,
                            QString doneText, pav::GroupContactManager::MemberContacts members,
                            QObject* parent = nullptr);
    ~GroupContactPickerLayer() override;

    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    void close();
    // What the sheet says while it has no member to offer; empty keeps the document's.
    void setEmptyText(const QString& text);

signals:
    void contactsSelected(QStringList list);
    void closed();

private slots:
    void onDoneClicked();

private:
    void prv_updateTexts();

    QString m_titleText;
    QString m_cancelText;
    QString m_doneText;
    QString m_emptyText;
    QPointer<wm::rillwork::Sheet> m_sheet;
    pav::GroupContactManager::MemberContacts m_members;
    QPointer<iface::ObservableMonitor> m_texts;
};

}  // namespace pavui

#endif
