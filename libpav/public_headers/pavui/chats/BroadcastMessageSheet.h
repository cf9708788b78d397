// The sheet for one text sent at once to several contacts: recipient tokens (typed and completed, or
// chosen in a contact picker), the message, and a send action enabled while both are there. It opens
// itself and goes when its sheet closes; what became of a message sent is told once the core
// answers (a message longer than the core keeps comes back in a new sheet, with what did not go).
// UI thread only.
#ifndef PAVUI_BROADCASTMESSAGESHEET_H
#define PAVUI_BROADCASTMESSAGESHEET_H

#include "pavui/ActivityContext.h"
#include "pavui/BroadcastTokenHandler.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/PageToSheetAdapter.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

namespace wm::rillwork {
class Sheet;
}

namespace pavui {

class AllServices;
class PageToSheetAdapter;

class BroadcastMessageSheet : public QObject {
    Q_OBJECT
public:
    using TokenData = wm::extensions::rillwork::tokenentry::TokenData;

    BroadcastMessageSheet(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                          const QStringList& recipients, QObject* parent = nullptr);
    // The opener other areas' pages are given: a sheet that owns itself.
    static NavigationCallbacks::OpenBroadcastMessage opener();
    ~BroadcastMessageSheet() override;

    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    // The message the sheet holds, taken whole (not typed).
    void setMessage(const QString& text);

private slots:
    void onSendClicked();
    void onLaunchContactPicker();
    void onContactsSelected(QStringList uris);
    void onTokenListChanged(wm::extensions::rillwork::tokenentry::TokenData* const token);
    void onMessageTextChanging(QString text);

private:
    QStringList prv_recipients() const;
    QString prv_message() const;
    void prv_updateSendState();

    QSharedPointer<AllServices> m_services;
    SpActivityContext m_activityContext;
    QPointer<wm::rillwork::Sheet> m_sheet;
    BroadcastTokenHandler::TokenEntry* m_tokenEntry = nullptr;
    BroadcastTokenHandler* m_tokenHandler = nullptr;
    QPointer<PageToSheetAdapter> m_contactPicker;
};

}  // namespace pavui

#endif
