// The sheet on which the user creates a channel ("CreateChannelPage.qml"): name, description,
// country, street and city, a place picked on a map, contact details, a square picture and the
// chat, commenting and moderation switches. Done makes sure there is an owner profile, hands one
// create request to the channel manager and closes; the channel then shows up in the channel list.
// The page owns itself and goes when its sheet closes. UI thread only.
#ifndef PAVUI_CREATECHANNEL_H
#define PAVUI_CREATECHANNEL_H

#include "pav/Location.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class AbstractDialog;
}

namespace pavui {

class AllServices;
class SmartTextField;
class UserEdits;

class CreateChannel : public QObject {
    Q_OBJECT
public:
    static void create(const PageContext& context);
    // What the toast says while the channel Done asked for is being created.
    static QString creatingText() { return tr("Creating channel..."); }
    CreateChannel(const PageContext& context);
    ~CreateChannel() override;

    wm::rillwork::AbstractDialog* root() const { return m_root; }
    SmartTextField* field(const QString& name) const;
    bool hasOwnerProfile() const { return m_hasOwnerProfile; }
    pav::Location pickedPlace() const { return m_pickedPlace; }

private slots:
    void handlePictureCropped(QString croppedUrl);
    void handlePictureCropperFailed(QString message);
    void showPlacePicker();
    void handlePictureCropperCanceled();
    void onUserNameChanging(QString text);
    void onUserNameChanged(QString text);

public:
    Q_INVOKABLE void handleFileSelected(QString path);
    Q_INVOKABLE void onDone();

private:
    void sendCreateChannelRequest();
    SmartTextField* prv_addField(const QString& name, const QString& container, int inputMode);
    void prv_clearPicture();
    void prv_showLocale();
    // False, with the field marked, when the name is blank.
    bool prv_nameAccepted();
    bool prv_createdChannelBefore();
    void prv_toast(const QString& text);

    SpNavigationContext m_navigationContext;
    SpActivityContext m_activityContext;
    QSharedPointer<AllServices> m_services;
    QPointer<wm::rillwork::AbstractDialog> m_root;
    bool m_hasOwnerProfile = false;
    pav::Location m_pickedPlace;
    SmartTextField* m_name = nullptr;
    QList<SmartTextField*> m_fields;
};

}  // namespace pavui

#endif
