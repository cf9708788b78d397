// The sheet of a group's administration password. Set mode: an administrator types a new password
// (at least 4 characters) twice; it is sent, passwordAccepted tells whether one existed before, and
// the sheet closes. Enter mode: a member sends the password to become an administrator; the sheet
// stays open until the service's answer with its cookie: a refusal marks the field, an acceptance
// closes it. An empty password is never sent. The typed texts are cleared once the sheet closes.
#ifndef PAVUI_GROUPPASSWORDSHEET_H
#define PAVUI_GROUPPASSWORDSHEET_H

#include "pav/Group.h"
#include "pavui/ActivityContext.h"
#include "pavui/SmartTextField.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {
class GroupManager;
}
namespace wm::rillwork {
class Sheet;
}

namespace pavui {

class SmartTextField;

class GroupPasswordSheet : public QObject {
    Q_OBJECT
public:
    static constexpr int st_minLength = 4;

    // Opens at once. The creator keeps the object; closing the sheet does not delete it.
    GroupPasswordSheet(QSharedPointer<pav::GroupManager> groupManager, SpActivityContext activityContext,
                       QString groupUri, bool setMode);
    ~GroupPasswordSheet() override;

    wm::rillwork::Sheet* sheet() const { return m_sheet; }
    const QString& cookie() const { return m_cookie; }

signals:
    // True when the group had a password before (changed rather than created).
    void passwordAccepted(bool isPasswordChange);

private slots:
    void enterButtonClicked();
    void onPasswordChanging(QString textContent);
    void onConfirmPasswordChanging(QString textContent);
    void onPasswordChanged(QString textContent);
    void adminResponseReceived(QString cookie, bool accepted);
    void onPasswordSubmitted();
    void onConfirmPasswordSubmitted();
    void onSheetClosed();

private:
    SmartTextField* prv_addField(const char* containerName, const char* objectName);
    void prv_refreshTexts();
    bool prv_validate();
    void prv_toast(const QString& text, int position);

    QSharedPointer<pav::GroupManager> m_groupManager;
    SpActivityContext m_activityContext;
    QString m_groupUri;
    bool m_setMode;
    QPointer<wm::rillwork::Sheet> m_sheet;
    pav::Group m_group;
    QString m_cookie;
    QPointer<SmartTextField> m_password;
    QPointer<SmartTextField> m_confirm;
};

}  // namespace pavui

#endif
