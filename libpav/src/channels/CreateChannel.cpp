#include "pavui/channels/CreateChannel.h"

#include "iface/ObservableMonitor.h"
#include "pav/ChannelManager.h"
#include "pav/ChannelOwnerProfile.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/CountryUtil.h"
#include "pavui/LocaleManager.h"
#include "pavui/PictureCropperFactory.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/SmartTextField.h"
#include "pavui/channels/ChannelOwnerProfilePage.h"
#include "pavui/channels/channelControls.h"
#include "pavui/channels/channelPicture.h"
#include "pavui/channels/channelPlace.h"
#include "pavui/registerControlTypes.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/rillwork/TextControls.h"

#include <QtCore/QFile>

namespace pavui {

namespace {

const char* const st_createdChannel = "createdChannel";
// Text input modes of the platform.
const int st_defaultInput = 0;
const int st_emailInput = 2;
const int st_phoneInput = 6;
// Cropping limits of a channel picture.
const int st_maxPictureSide = 4000;
const int st_maxPictureBytes = 204800;

bool prv_alwaysValid(const QString&) { return false; }

}  // namespace

void CreateChannel::create(const PageContext& context) { new CreateChannel(context); }

CreateChannel::CreateChannel(const PageContext& context)
    : m_navigationContext(context.navigation), m_activityContext(context.activity), m_services(context.services) {
    registerControlTypes();
    wm::rillwork::QmlDocument* document = QmlDocumentMgr::createDocument(QStringLiteral("CreateChannelPage.qml"), this);
    document->setContextProperty(QStringLiteral("app"), this);
    QObject* root = document->createRootObject();
    m_root = qobject_cast<wm::rillwork::AbstractDialog*>(root);
    if (root && !m_root) delete root;
    if (m_root) {
        m_root->setParent(document);
        connect(m_root.data(), &wm::rillwork::AbstractDialog::closed, this, &QObject::deleteLater);
        if (auto* location = m_root->findChild<wm::rillwork::ImageButton*>(QStringLiteral("locationButton")))
            connect(location, &wm::rillwork::ImageButton::clicked, this, &CreateChannel::showPlacePicker);
        channelPage::setUpDescription(m_root->findChild<SmartTextArea*>(QStringLiteral("description")));
        if (auto* choose = m_root->findChild<wm::rillwork::Button*>(QStringLiteral("choosePictureButton")))
            connect(choose, &wm::rillwork::Button::clicked, this,
                    [this] { pickChannelPicture(this, [this](const QString& path) { handleFileSelected(path); }); });
    }

    m_name = new SmartTextField(
        [this](const QString& text) {
            if (!text.trimmed().isEmpty()) return false;
            m_name->setHintText(tr("Channel name cannot be empty"));
            return true;
        },
        textBounds::channelField, this);
    m_name->setObjectName(QStringLiteral("channelName"));
    m_name->setHorizontalAlignment(wm::rillwork::HorizontalAlignment::Fill);
    m_fields << m_name;
    connect(m_name, &SmartTextField::textChanging, this, &CreateChannel::onUserNameChanging);
    connect(m_name, &SmartTextField::textChanged, this, &CreateChannel::onUserNameChanged);
    if (auto* content =
            m_root ? m_root->findChild<wm::rillwork::Container*>(QStringLiteral("contentContainer")) : nullptr)
        content->insert(0, m_name);
    prv_addField(QStringLiteral("phoneNumber"), QStringLiteral("phoneNumberContainer"), st_phoneInput)
        ->setHintText(tr("Phone Number"));
    prv_addField(QStringLiteral("emailAddress"), QStringLiteral("emailAddressContainer"), st_emailInput)
        ->setHintText(tr("Email"));
    prv_addField(QStringLiteral("websiteAddress"), QStringLiteral("websiteContainer"), st_defaultInput)
        ->setHintText(tr("Website"));
    prv_addField(QStringLiteral("streetAddress"), QStringLiteral("streetAddressContainer"), st_defaultInput)
        ->setHintText(tr("Street Address"));
    prv_addField(QStringLiteral("city"), QStringLiteral("cityContainer"), st_defaultInput)->setHintText(tr("City"));

    const bool created = prv_createdChannelBefore();
    if (m_root) {
        m_root->setProperty("showIntroPage", !created);
        m_root->open();
    }
    if (created) m_name->requestFocus();

    iface::ObservableMonitor::create(
        [this] {
            const pav::ChannelOwnerProfile profile = m_services->pavServices()->globalsManager()->channelOwnerProfile();
            m_hasOwnerProfile = !profile.name().isEmpty();
        },
        this, QStringLiteral("createChannelOwner"), true);
    iface::ObservableMonitor::create([this] { prv_showLocale(); }, this, QStringLiteral("createChannelLocale"), true);
}

CreateChannel::~CreateChannel() = default;

SmartTextField* CreateChannel::field(const QString& name) const {
    for (SmartTextField* f : m_fields)
        if (f->objectName() == name) return f;
    return nullptr;
}

SmartTextField* CreateChannel::prv_addField(const QString& name, const QString& container, int inputMode) {
    auto* f = new SmartTextField(&prv_alwaysValid, textBounds::channelField, this);
    f->setObjectName(name);
    f->setHorizontalAlignment(wm::rillwork::HorizontalAlignment::Fill);
    if (inputMode != st_defaultInput) f->setInputMode(inputMode);
    m_fields << f;
    if (auto* holder = m_root ? m_root->findChild<wm::rillwork::Container*>(container) : nullptr) holder->add(f);
    return f;
}

void CreateChannel::prv_showLocale() {
    m_name->setHintText(tr("Channel name *"));
    if (auto* countries =
            m_root ? m_root->findChild<wm::rillwork::DropDown*>(QStringLiteral("countryChoice")) : nullptr) {
        // A country the user chose stays chosen.
        const QString chosen =
            countries->selectedOption() ? countries->selectedValue().toString() : QStringLiteral("CA");
        CountryUtil().fillDropDown(countries, chosen);
    }
    LocaleManager::trackLocale();
}

bool CreateChannel::prv_createdChannelBefore() {
    return m_services->pavServices()->optionsManager()->value(QLatin1String(st_createdChannel)).toBool();
}

void CreateChannel::prv_toast(const QString& text) {
    if (m_activityContext)
        m_activityContext->showSystemToast(text, QUrl(), wm::system::SystemUiPosition::BottomCenter, QString(), {},
                                           wm::system::SystemUiModality::Application);
}

void CreateChannel::handleFileSelected(QString path) {
    PAV_USER_EVENT("handleFileSelected");
    auto* cropper = new PictureCropperFactory(m_services->pavServices()->globalsManager(), m_activityContext);
    cropper->setParent(this);
    connect(cropper, &PictureCropperFactory::pictureCropped, this, &CreateChannel::handlePictureCropped);
    connect(cropper, &PictureCropperFactory::failed, this, &CreateChannel::handlePictureCropperFailed);
    connect(cropper, &PictureCropperFactory::canceled, this, &CreateChannel::handlePictureCropperCanceled);
    cropper->editPicture(path, st_maxPictureSide, st_maxPictureSide, st_maxPictureBytes, false);
}

void CreateChannel::handlePictureCropped(QString croppedUrl) {
    PAV_USER_EVENT("handlePictureCropped");
    if (croppedUrl.isEmpty()) {
        handlePictureCropperFailed(tr("Failed to crop picture"));
        return;
    }
    QFile file(croppedUrl);
    const wm::rillwork::Image image(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    if (image.isNull()) {
        // A picture nobody can show is not sent either.
        PAV_LOG(pav::LogFilter::Warning) << "Could not read file " << croppedUrl;
        prv_clearPicture();
        prv_toast(tr("The picture could not be read"));
        return;
    }
    if (!m_root) return;
    m_root->setProperty("imageFilePath", croppedUrl);
    m_root->setProperty("showIndicator", true);
    if (QObject* tracker = m_root->findChild<QObject*>(QStringLiteral("avatarImageTracker")))
        tracker->setProperty("image", QVariant::fromValue(image));
}

void CreateChannel::handlePictureCropperFailed(QString message) {
    prv_clearPicture();
    PAV_LOG(pav::LogFilter::Info) << message;
}

void CreateChannel::handlePictureCropperCanceled() {
    PAV_USER_EVENT("handlePictureCropperCanceled");
    prv_clearPicture();
}

void CreateChannel::prv_clearPicture() {
    if (!m_root) return;
    m_root->setProperty("imageFilePath", QString());
    m_root->setProperty("showIndicator", false);
}

void CreateChannel::showPlacePicker() {
    PAV_USER_EVENT("showPlacePicker");
    ChannelPlace place;
    if (!pickChannelPlace(place)) return;
    m_pickedPlace = place.coordinates;
    if (SmartTextField* street = field(QStringLiteral("streetAddress"))) street->setText(place.street);
    if (SmartTextField* city = field(QStringLiteral("city"))) city->setText(place.city);
}

void CreateChannel::onUserNameChanging(QString text) {
    if (m_root) m_root->setProperty("validateChannelName", !text.isNull() && !text.trimmed().isEmpty());
}

void CreateChannel::onUserNameChanged(QString text) {
    if (text.isNull() || text.trimmed().isEmpty()) {
        if (!text.isEmpty()) m_name->setText(QString());
    }
}

bool CreateChannel::prv_nameAccepted() {
    if (!m_name->text().trimmed().isEmpty()) return true;
    m_name->setText(QString());
    m_name->setHintText(tr("Channel name cannot be empty"));
    m_name->requestFocus();
    if (m_root) m_root->setProperty("validateChannelName", false);
    return false;
}

void CreateChannel::onDone() {
    PAV_USER_EVENT("onDone");
    if (!prv_createdChannelBefore()) {
        if (m_root) m_root->setProperty("showIntroPage", false);
        m_services->pavServices()->optionsManager()->setValue(QLatin1String(st_createdChannel), true);
        m_name->requestFocus();
        return;
    }
    if (!prv_nameAccepted()) return;
    if (!m_hasOwnerProfile) {
        auto* owner =
            new ChannelOwnerProfilePage(PageContext{m_navigationContext, m_activityContext, m_services}, true, this);
        connect(owner, &ChannelOwnerProfilePage::done, this, &CreateChannel::sendCreateChannelRequest);
        return;
    }
    sendCreateChannelRequest();
}

void CreateChannel::sendCreateChannelRequest() {
    if (!prv_nameAccepted()) return;
    prv_toast(creatingText());
    const auto text = [this](const char* name) {
        const SmartTextField* f = field(QLatin1String(name));
        return f ? f->text() : QString();
    };
    QString description;
    QString country;
    bool showMap = false;
    QString picture;
    bool chat = false;
    bool commenting = false;
    bool moderation = false;
    if (m_root) {
        if (auto* area = m_root->findChild<SmartTextArea*>(QStringLiteral("description"))) description = area->text();
        if (auto* countries = m_root->findChild<wm::rillwork::DropDown*>(QStringLiteral("countryChoice")))
            country = countries->selectedOption() ? countries->selectedValue().toString() : QString();
        if (auto* toggle = m_root->findChild<wm::rillwork::ToggleButton*>(QStringLiteral("showMapInPublicProfile")))
            showMap = toggle->isChecked();
        picture = m_root->property("imageFilePath").toString();
        chat = m_root->property("enableChat").toBool();
        commenting = m_root->property("allowCommenting").toBool();
        moderation = commenting && m_root->property("moderationOn").toBool();
    }
    pav::Location location;
    location.setCountry(country);
    location.setStreet(text("streetAddress").trimmed());
    location.setCity(text("city").trimmed());
    location.setAltitude(m_pickedPlace.altitude());
    location.setLatitude(m_pickedPlace.latitude());
    location.setLongitude(m_pickedPlace.longitude());
    location.setHorizontalAccuracy(m_pickedPlace.horizontalAccuracy());
    m_services->pavServices()->channelManager()->createChannel(
        m_name->text(), description, QString(), QString(), location, picture, QString(), QString(), text("phoneNumber"),
        text("emailAddress"), text("websiteAddress"), showMap, true, chat, commenting, moderation);
    if (m_root) m_root->close();
}

}  // namespace pavui
