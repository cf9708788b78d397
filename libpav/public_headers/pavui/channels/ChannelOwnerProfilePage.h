// The sheet of the user's channel-owner profile ("ChannelOwnerProfilePage.qml"): full name,
// company, a secondary e-mail, phone and postal address; the identity account's name is shown as
// the primary e-mail and is not editable. Done saves the profile through the globals manager and
// emits done(); a field holding ":" or "," is marked, and saved as typed. The page deletes itself when its
// sheet closes. UI thread only.
#ifndef PAVUI_CHANNELOWNERPROFILEPAGE_H
#define PAVUI_CHANNELOWNERPROFILEPAGE_H

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class ActionItem;
class Label;
class Sheet;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class SmartTextField;
class UserEdits;

class ChannelOwnerProfilePage : public QObject {
    Q_OBJECT
public:
    // The creation flag shows the prompt for a first profile (the create-channel page passes true).
    ChannelOwnerProfilePage(const PageContext& context, bool creation, QObject* parent);
    ~ChannelOwnerProfilePage() override;

    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    // By object name ("fullNameField", "businessNameField", ...).
    SmartTextField* field(const QString& name) const;

signals:
    void done();

public slots:
    void onDone();
    void onTextChanged(QString text);
    void onTextChanging(QString text);

private:
    SmartTextField* prv_addField(const QString& name, int max, const QString& hint);
    void prv_addLabel(const QString& name, const QString& text);
    void prv_showProfile();
    bool prv_invalid(const QString& text) const;

    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::Sheet> m_sheet;
    QPointer<wm::rillwork::ActionItem> m_doneAction;
    QPointer<wm::rillwork::Label> m_primaryEmail;
    QRegularExpression m_invalidCharacters;
    QList<SmartTextField*> m_fields;
    UserEdits* m_edits;
};

}  // namespace pavui

#endif
