// The page on which the owner changes a channel ("EditChannelPage.qml"): name, description, status,
// picture, country, street and city, a picked place, contact details and whether the map is shown,
// with the PIN, a map of the address and the channel's barcode. Nothing is sent until the page is
// left: then one update starting from the stored channel, so the manager sends only what changed.
// Fields the user changed keep their text when the stored channel changes. UI thread only.
#ifndef PAVUI_EDITCHANNEL_H
#define PAVUI_EDITCHANNEL_H

#include "pav/Location.h"
#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <initializer_list>

namespace wm::rillwork {
class Page;
}

namespace pavui {

class AllServices;
class ChannelBarcodeSheet;
class ChannelMapLoader;
class SmartTextField;
class UserEdits;

class EditChannel : public Activity {
    Q_OBJECT
public:
    EditChannel(const PageContext& context, const QString& channelUri);
    ~EditChannel() override;

    wm::rillwork::Page* page() override { return m_root; }
    // Leaving the page saves it.
    void onFinish() override;

    SmartTextField* field(const QString& name) const;
    ChannelBarcodeSheet* barcodeSheet() const { return m_barcodeSheet.data(); }
    QString picturePath() const { return m_picturePath; }
    pav::Location pickedPlace() const { return m_pickedPlace; }

private slots:
    void handlePictureCropped(QString croppedUrl);
    void handlePictureCropperFailed(QString message);
    void handlePictureCropperCanceled();
    void handleShowBarcodeAction();
    void showPlacePicker();
    void handleEditDetails();
    void handleEditLocation();
    void handleEditClicked();

public:
    Q_INVOKABLE void handleFileSelected(QString path);

private:
    SmartTextField* prv_addField(const QString& name, const QString& container, int inputMode, bool contact);
    void prv_showChannel();
    void prv_showLocale();
    void prv_save();
    void prv_showName();
    // The channel's own picture in the avatar, unless one cropped here waits to be sent.
    void prv_showStoredPicture();
    // Opens the fields for editing (enabled, with a background) or keeps them closed.
    void prv_openFields(std::initializer_list<const char*> names, bool open);
    template <class T>
    T* prv_find(const char* name) const;

    QSharedPointer<AllServices> m_services;
    pav::Location m_pickedPlace;
    QString m_channelUri;
    QPointer<wm::rillwork::Page> m_root;
    QSharedPointer<ChannelBarcodeSheet> m_barcodeSheet;
    QString m_picturePath;
    ChannelMapLoader* m_map = nullptr;
    UserEdits* m_edits;
    QList<SmartTextField*> m_fields;
    bool m_saved = false;
    bool m_detailsOpen = false;
    bool m_locationOpen = false;
};

}  // namespace pavui

#endif
