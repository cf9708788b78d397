// The profile page's part for the local user: edits the display name, the personal message and the
// status (a custom one in its own editor).
#ifndef PAVUI_OWNPROFILEPART_H
#define PAVUI_OWNPROFILEPART_H

#include "pavui/DropDownDataModelAdapter.h"
#include "pavui/SmartTextArea.h"
#include "pavui/profile/ProfileEditorPart.h"

namespace pavui {

class CustomStatusEditor;
class DropDownDataModelAdapter;

class OwnProfilePart : public ProfileEditorPart {
    Q_OBJECT
public:
    OwnProfilePart(ProfilePage& editor, QSharedPointer<AllServices> services, wm::rillwork::Page* page,
                   const QString& uri);

    SmartTextArea* nameField() const override;
    SmartTextArea* personalMessageField() const override;
    CustomStatusEditor* customStatusEditor() const { return m_customStatusEditor.data(); }

public slots:
    void showAvatar(wm::rillwork::TapEvent* event) override;
    void onUserNameChanged(QString text);
    void onPersonalMessageChanged(QString text);
    void onPersonalMessageEnterClicked();
    void onPersonalMessageFocusChanged(bool focused);
    void onStatusChanged(int index);
    void customEditorClosed();

protected:
    void pro_setUpMode() override;
    void pro_refresh() override;
    void pro_focusGained(Field field) override;

private:
    void prv_setUpName();
    void prv_setUpPersonalMessage();
    void prv_setUpStatus();
    void prv_commitName(const QString& name);
    bool prv_commitPersonalMessage(const QString& message);

    QPointer<SmartTextArea> m_nameArea;
    QPointer<SmartTextArea> m_personalMessageArea;
    QPointer<DropDownDataModelAdapter> m_statusAdapter;
    QSharedPointer<CustomStatusEditor> m_customStatusEditor;
    bool m_personalMessageEnterPressed = false;
    // The personal message the emoticon button held back.
    bool m_messageHeld = false;
};

}  // namespace pavui

#endif
