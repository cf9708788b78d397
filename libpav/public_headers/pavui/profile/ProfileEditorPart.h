// What the profile page shows in either mode, once it knows whose profile it is: the picture, the
// location, the user's recent updates, the boxes applications keep in the profile, the barcode, the
// shortcuts and the emoticons the name fields take. The own and the contact's part add their fields
// and actions.
#ifndef PAVUI_PROFILEEDITORPART_H
#define PAVUI_PROFILEEDITORPART_H

#include "iface/ObservableListImpl.h"
#include "pav/Contact.h"
#include "pav/ProfileBox.h"
#include "pav/RecentUpdate.h"
#include "pavui/EmoticonHandler.h"
#include "pavui/UpdatesElement.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

#include <optional>

namespace wm::rillwork {
class ActionItem;
class Container;
class TapEvent;
class TapHandler;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;
class EmoticonHandler;
class ProfilePage;
class SmartTextArea;

class ProfileEditorPart : public QObject {
    Q_OBJECT
public:
    ProfileEditorPart(ProfilePage& editor, QSharedPointer<AllServices> services, wm::rillwork::Page* page,
                      const QString& uri);
    ~ProfileEditorPart() override;

    // Builds the page's controls; the refresh runs from then on.
    void setUp();
    // Own mode: the display name field; contact mode: the nickname's field.
    virtual SmartTextArea* nameField() const = 0;
    virtual SmartTextArea* personalMessageField() const { return nullptr; }
    // Makes the barcode sheet through the editor's opener (anew when the openers change).
    void setUpBarcodeSheet();
    QObject* barcodeSheet() const { return m_barcodeSheet.data(); }
    void onVisibilityChanged(bool visible);

public slots:
    virtual void showAvatar(wm::rillwork::TapEvent* event) = 0;
    void showBarcodeSheet();
    void onDisplayNameEnterClicked();
    void onNameFocusChanged(bool focused);
    void onEmoticonButtonTapped(wm::rillwork::TapEvent* event);
    void handleEditShortcutPressed();
    void handleShortcutScrollBottom();
    void handleShortcutScrollTop();
    void onShowVkb(bool show);
    void onEmoticonSelected(QString code);
    void touchHandlerHideEmoticons();

protected:
    enum class Field { None, Name, PersonalMessage };

    // The mode's own controls, between the barcode action and the shared lists.
    virtual void pro_setUpMode() = 0;
    // After the lists: what the mode asks of the services once the page stands.
    virtual void pro_setUpDone() {}
    // Shows the stored values; the texts set are not the user's edits.
    virtual void pro_refresh() = 0;
    // Focus came to a field.
    virtual void pro_focusGained(Field) {}

    template <class T = QObject>
    T* pro_child(const char* name) const {
        return m_page ? m_page->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    static wm::rillwork::Container* pro_create(const char* name);
    // The page's top and details controls from their documents; the picture's tap shows it.
    void pro_setUpTop(const char* document);
    void pro_setUpDetails(const char* document);
    // A tap handler on the control, null without one.
    static wm::rillwork::TapHandler* pro_tapHandler(wm::rillwork::Control* control);
    wm::rillwork::ActionItem* pro_action(const char* name, const char* image);
    void pro_refreshPicture(const QString& uri);
    void pro_refreshLocation(const pav::Contact& profile);
    bool pro_nameInvalid(const QString& text);
    // Whether an edit of the name field is refused; none when it is not the user's.
    std::optional<bool> pro_nameEditRefused(const QString& text);
    // Holds the name back while the emoticon button has the focus; says whether it did.
    bool pro_holdName();
    void pro_focusChanged(Field field, bool focused);

    ProfilePage& m_editor;
    const QSharedPointer<AllServices> m_services;
    const QPointer<wm::rillwork::Page> m_page;
    const QString m_uri;
    bool m_refreshing = false;
    QPointer<wm::rillwork::Container> m_topControl;
    QPointer<wm::rillwork::Container> m_details;
    QPointer<wm::rillwork::ActionItem> m_barcodeAction;

    bool m_displayNameEnterPressed = false;
    bool m_nameFocused = false;
    bool m_personalMessageFocused = false;
    bool m_emoticonButtonTapped = false;
    // A commit the emoticon button held back, sent on Enter or when the other field takes focus.
    bool m_nameHeld = false;

private:
    void prv_refresh();
    void prv_setUpLists();
    void prv_setUpEmoticons();
    void prv_refreshEmptyStates();
    SmartTextArea* prv_fieldArea(Field field) const;
    void prv_scroll(bool toEnd);

    QSharedPointer<QObject> m_barcodeSheet;
    QPointer<wm::rillwork::Control> m_emoticonArea;
    QPointer<EmoticonHandler> m_emoticonHandler;
    Field m_lastFocusedField = Field::None;

    iface::ObservableList<pav::RecentUpdate> m_recentUpdates;
    iface::ObservableList<pav::ProfileBox> m_allBoxes;
    iface::ObservableList<UpdatesElement> m_updates;
    iface::ObservableList<pav::ProfileBox> m_profileBoxes;
};

}  // namespace pavui

#endif
