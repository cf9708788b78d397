#include "pavui/channels/EditChannel.h"

#include "iface/ObservableMonitor.h"
#include "pav/Channel.h"
#include "pav/ChannelImageManager.h"
#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/CountryUtil.h"
#include "pavui/LocaleManager.h"
#include "pavui/PictureCropperFactory.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/SmartTextField.h"
#include "pavui/TextLimit.h"
#include "pavui/UserEdits.h"
#include "pavui/channels/ChannelBarcodeSheet.h"
#include "pavui/channels/ChannelMapLoader.h"
#include "pavui/channels/channelAddressText.h"
#include "pavui/channels/channelControls.h"
#include "pavui/channels/channelPicture.h"
#include "pavui/channels/channelPlace.h"
#include "pavui/registerControlTypes.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/rillwork/TextControls.h"

#include <QtCore/QFile>

namespace pavui {

namespace {

// Text input modes, formats and content flags of the platform.
const int st_defaultInput = 0;
const int st_emailInput = 2;
const int st_phoneInput = 6;
const int st_plainFormat = 1;
const int st_contentFlags = 1;
const int st_maxPictureSide = 4000;
const int st_maxPictureBytes = 204800;

bool prv_alwaysValid(const QString&) { return false; }

}  // namespace

EditChannel::EditChannel(const PageContext& context, const QString& channelUri)
    : Activity(context.navigation, context.activity),
      m_services(context.services),
      m_channelUri(channelUri),
      m_edits(new UserEdits(this)) {
    registerControlTypes();
    wm::rillwork::QmlDocument* document = QmlDocumentMgr::createDocument(QStringLiteral("EditChannelPage.qml"), this);
    document->setContextProperty(QStringLiteral("app"), this);
    m_root = document->createRootObject<wm::rillwork::Page>();

    auto* title = new SmartTextField(
        [this](const QString& text) {
            if (!text.trimmed().isEmpty()) return false;
            if (SmartTextField* f = field(QStringLiteral("channelTitle")))
                f->setHintText(tr("Channel name cannot be empty"));
            return true;
        },
        textBounds::channelField, this);
    title->setObjectName(QStringLiteral("channelTitle"));
    title->setVisible(false);
    m_fields << title;
    m_edits->watch(title, &SmartTextField::textChanging);
    connect(title, &SmartTextField::textChanging, this, [this] { prv_showName(); });
    if (auto* container = prv_find<wm::rillwork::Container>("channelContainer")) container->insert(0, title);
    prv_addField(QStringLiteral("phoneNumber"), QStringLiteral("phoneNumberContainer"), st_phoneInput, true);
    prv_addField(QStringLiteral("emailAddress"), QStringLiteral("emailAddressContainer"), st_emailInput, true)
        ->setHintText(tr("Enter Email Address"));
    prv_addField(QStringLiteral("websiteAddress"), QStringLiteral("websiteContainer"), st_defaultInput, true);
    prv_addField(QStringLiteral("streetAddress"), QStringLiteral("streetAddressContainer"), st_defaultInput, false);
    prv_addField(QStringLiteral("city"), QStringLiteral("cityContainer"), st_defaultInput, false);

    if (auto* description = prv_find<SmartTextArea>("description")) {
        channelPage::setUpDescription(description);
        m_edits->watch(description, &SmartTextArea::textChanging);
    }
    m_edits->watch(prv_find<wm::rillwork::TextArea>("statusMessage"), &wm::rillwork::TextArea::textChanging);
    m_edits->watch(prv_find<wm::rillwork::DropDown>("country"), &wm::rillwork::DropDown::selectedIndexChanged);
    m_edits->watch(prv_find<wm::rillwork::ToggleButton>("displayMapInProfile"),
                   &wm::rillwork::ToggleButton::checkedChanged);

    if (auto* barcode = prv_find<wm::rillwork::ActionItem>("barcodeAction"))
        connect(barcode, &wm::rillwork::ActionItem::triggered, this, &EditChannel::handleShowBarcodeAction);
    if (auto* button = prv_find<wm::rillwork::Button>("editDetailsButton"))
        connect(button, &wm::rillwork::Button::clicked, this, &EditChannel::handleEditDetails);
    if (auto* button = prv_find<wm::rillwork::Button>("editLocationButton"))
        connect(button, &wm::rillwork::Button::clicked, this, &EditChannel::handleEditLocation);
    if (auto* button = prv_find<wm::rillwork::ImageButton>("locationButton"))
        connect(button, &wm::rillwork::ImageButton::clicked, this, &EditChannel::showPlacePicker);
    if (auto* button = prv_find<wm::rillwork::ImageButton>("editButton"))
        connect(button, &wm::rillwork::ImageButton::clicked, this, &EditChannel::handleEditClicked);
    if (auto* button = prv_find<wm::rillwork::Button>("changePictureButton"))
        connect(button, &wm::rillwork::Button::clicked, this,
                [this] { pickChannelPicture(this, [this](const QString& path) { handleFileSelected(path); }); });
    // Names, descriptions and statuses are plain text, never markup.
    if (auto* label = prv_find<wm::rillwork::Label>("title")) label->setTextFormat(wm::rillwork::TextFormat::Plain);
    if (auto* area = prv_find<wm::rillwork::TextArea>("statusMessage")) {
        area->setTextFormat(wm::rillwork::TextFormat::Plain);
        new TextLimit(area, textBounds::channelStatus);
    }
    m_map = new ChannelMapLoader(prv_find<wm::rillwork::ImageView>("mapImage"), this);

    iface::ObservableMonitor::create([this] { prv_showChannel(); }, this, QStringLiteral("editChannel"), true);
    iface::ObservableMonitor::create([this] { prv_showLocale(); }, this, QStringLiteral("editChannelLocale"), true);
}

EditChannel::~EditChannel() {
    // A page never pushed goes with its activity.
    if (m_root && !m_root->parent()) delete m_root.data();
}

template <class T>
T* EditChannel::prv_find(const char* name) const {
    return m_root ? m_root->findChild<T*>(QLatin1String(name)) : nullptr;
}

SmartTextField* EditChannel::field(const QString& name) const {
    for (SmartTextField* f : m_fields)
        if (f->objectName() == name) return f;
    return nullptr;
}

SmartTextField* EditChannel::prv_addField(const QString& name, const QString& container, int inputMode, bool contact) {
    auto* f = new SmartTextField(&prv_alwaysValid, textBounds::channelField, this);
    f->setObjectName(name);
    if (inputMode != st_defaultInput) f->setInputMode(inputMode);
    f->setTextFormat(st_plainFormat);
    if (contact && f->input()) f->input()->setFlags(st_contentFlags);
    // Framed even while closed: without its frame a field read as a label with a grey text.
    f->setEnabled(false);
    m_fields << f;
    m_edits->watch(f, &SmartTextField::textChanging);
    if (auto* holder = prv_find<wm::rillwork::Container>(container.toLatin1().constData())) holder->add(f);
    return f;
}

void EditChannel::prv_showLocale() {
    const struct {
        const char* field;
        QString hint;
    } hints[] = {{"channelTitle", tr("Add a channel title")},
                 {"city", tr("Enter City")},
                 {"streetAddress", tr("Enter Street Address")},
                 {"websiteAddress", tr("Enter Website Address")},
                 {"phoneNumber", tr("Enter Phone Number")}};
    for (const auto& h : hints)
        if (SmartTextField* f = field(QLatin1String(h.field))) f->setHintText(h.hint);
    LocaleManager::trackLocale();
}

void EditChannel::prv_showChannel() {
    const pav::Channel channel = m_services->pavServices()->channelManager()->channel(m_channelUri);
    const pav::Location& location = channel.fields().location;
    m_barcodeSheet.reset(new ChannelBarcodeSheet(m_services, activityContext(), channel.fields().pin));
    const auto text = [this](SmartTextField* f, const QString& value) {
        if (f && !m_edits->isEdited(f)) f->setText(value);
    };
    m_edits->program([&] {
        auto* countries = prv_find<wm::rillwork::DropDown>("country");
        if (countries && !m_edits->isEdited(countries)) CountryUtil().fillDropDown(countries, location.country());
        text(field(QStringLiteral("channelTitle")), channel.fields().displayName);
        text(field(QStringLiteral("phoneNumber")), channel.fields().phoneNumber);
        text(field(QStringLiteral("emailAddress")), channel.fields().contactEmailAddress);
        text(field(QStringLiteral("websiteAddress")), channel.fields().webAddress);
        text(field(QStringLiteral("streetAddress")), location.street());
        text(field(QStringLiteral("city")), location.city());
        // A description stored longer than the field takes shows whole.
        auto* description = prv_find<SmartTextArea>("description");
        if (description && !m_edits->isEdited(description)) description->setText(channel.fields().description, false);
        auto* status = prv_find<wm::rillwork::TextArea>("statusMessage");
        if (status && !m_edits->isEdited(status)) status->setText(channel.fields().customStatus);
        auto* showMap = prv_find<wm::rillwork::ToggleButton>("displayMapInProfile");
        if (showMap && !m_edits->isEdited(showMap)) showMap->setChecked(channel.fields().showMap);
    });
    prv_openFields({"phoneNumber", "emailAddress", "websiteAddress"}, m_detailsOpen);
    prv_openFields({"streetAddress", "city"}, m_locationOpen);
    prv_showStoredPicture();
    prv_showName();
    if (auto* pin = prv_find<wm::rillwork::Label>("pin")) pin->setText(channel.fields().pin);
    if (auto* address = prv_find<wm::rillwork::Label>("address")) address->setText(channelAddressText(location));
    // The map follows the country, street and city.
    pav::Location address;
    address.setCountry(location.country());
    address.setStreet(location.street());
    address.setCity(location.city());
    m_map->update(address, true);
    LocaleManager::trackLocale();
}

void EditChannel::prv_showStoredPicture() {
    // A picture cropped here stays shown until the page is left and sends it.
    auto* avatar = prv_find<wm::rillwork::ImageView>("channelAvatar");
    if (!avatar || !m_picturePath.isEmpty()) return;
    const pav::ChannelImageManager::ImagePtr image =
        m_services->pavServices()->channelImageManager()->channelImage(m_channelUri);
    if (image) avatar->setImage(*image);
}

void EditChannel::prv_showName() {
    // The name the channel will have once the page is left: a typed one, else the stored one.
    const SmartTextField* name = field(QStringLiteral("channelTitle"));
    const QString typed = name ? name->text().trimmed() : QString();
    const QString stored = m_services->pavServices()->channelManager()->channel(m_channelUri).fields().displayName;
    if (auto* title = prv_find<wm::rillwork::Label>("title")) title->setText(typed.isEmpty() ? stored : typed);
}

void EditChannel::handleEditClicked() {
    PAV_USER_EVENT("handleEditClicked");
    if (SmartTextField* f = field(QStringLiteral("channelTitle"))) f->setVisible(true);
}

void EditChannel::handleEditDetails() {
    PAV_USER_EVENT("handleEditDetails");
    m_detailsOpen = true;
    prv_openFields({"phoneNumber", "emailAddress", "websiteAddress"}, true);
}

void EditChannel::handleEditLocation() {
    PAV_USER_EVENT("handleEditLocation");
    m_locationOpen = true;
    prv_openFields({"streetAddress", "city"}, true);
}

void EditChannel::prv_openFields(std::initializer_list<const char*> names, bool open) {
    for (const char* name : names) {
        if (SmartTextField* f = field(QLatin1String(name))) f->setEnabled(open);
    }
}

void EditChannel::handleShowBarcodeAction() {
    PAV_USER_EVENT("handleShowBarcodeAction");
    if (m_barcodeSheet && m_barcodeSheet->sheet()) m_barcodeSheet->sheet()->open();
}

void EditChannel::showPlacePicker() {
    PAV_USER_EVENT("showPlacePicker");
    ChannelPlace place;
    if (!pickChannelPlace(place)) return;
    m_pickedPlace = place.coordinates;
    if (SmartTextField* street = field(QStringLiteral("streetAddress"))) street->setText(place.street);
    if (SmartTextField* city = field(QStringLiteral("city"))) city->setText(place.city);
}

void EditChannel::handleFileSelected(QString path) {
    PAV_USER_EVENT("handleFileSelected");
    auto* cropper = new PictureCropperFactory(m_services->pavServices()->globalsManager(), activityContext());
    cropper->setParent(this);
    connect(cropper, &PictureCropperFactory::pictureCropped, this, &EditChannel::handlePictureCropped);
    connect(cropper, &PictureCropperFactory::failed, this, &EditChannel::handlePictureCropperFailed);
    connect(cropper, &PictureCropperFactory::canceled, this, &EditChannel::handlePictureCropperCanceled);
    cropper->editPicture(path, st_maxPictureSide, st_maxPictureSide, st_maxPictureBytes, false);
}

void EditChannel::handlePictureCropped(QString croppedUrl) {
    if (croppedUrl.isEmpty()) {
        handlePictureCropperFailed(tr("Failed to crop picture"));
        return;
    }
    if (m_root) m_root->setProperty("dirty", true);
    QFile file(croppedUrl);
    const wm::rillwork::Image image(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    if (image.isNull()) {
        PAV_LOG(pav::LogFilter::Warning) << "Could not read file " << croppedUrl;
        m_picturePath.clear();
        prv_showStoredPicture();
        return;
    }
    if (QObject* tracker = prv_find<QObject>("avatarImageTracker"))
        tracker->setProperty("image", QVariant::fromValue(image));
    if (auto* avatar = prv_find<wm::rillwork::ImageView>("channelAvatar")) avatar->setImage(image);
    m_picturePath = croppedUrl;
}

void EditChannel::handlePictureCropperFailed(QString message) {
    PAV_LOG(pav::LogFilter::Info) << message;
    m_picturePath.clear();
    prv_showStoredPicture();
}

void EditChannel::handlePictureCropperCanceled() {
    PAV_USER_EVENT("handlePictureCropperCanceled");
    m_picturePath.clear();
    prv_showStoredPicture();
    if (m_root) m_root->setProperty("showIndicator", false);
}

void EditChannel::onFinish() {
    prv_save();
    Activity::onFinish();
}

void EditChannel::prv_save() {
    if (m_saved) return;
    m_saved = true;
    const QSharedPointer<pav::ChannelManager> channels = m_services->pavServices()->channelManager();
    // Fields the page does not show go back as stored.
    const pav::Channel stored = channels->channel(m_channelUri);
    const auto text = [this](const char* name) {
        const SmartTextField* f = field(QLatin1String(name));
        return f ? f->text() : QString();
    };
    const auto area = [this](const char* name) {
        const auto* a = prv_find<wm::rillwork::TextArea>(name);
        return a ? a->text() : QString();
    };
    pav::Location location = stored.fields().location;
    if (const auto* countries = prv_find<wm::rillwork::DropDown>("country"))
        location.setCountry(countries->selectedOption() ? countries->selectedValue().toString() : QString());
    location.setStreet(text("streetAddress").trimmed());
    location.setCity(text("city").trimmed());
    if (!m_pickedPlace.latitude().isEmpty()) {
        location.setLatitude(m_pickedPlace.latitude());
        location.setLongitude(m_pickedPlace.longitude());
        location.setAltitude(m_pickedPlace.altitude());
        location.setHorizontalAccuracy(m_pickedPlace.horizontalAccuracy());
    }
    QString title = text("channelTitle").trimmed();
    if (title.isEmpty()) title = stored.fields().displayName;
    const auto* showMap = prv_find<wm::rillwork::ToggleButton>("displayMapInProfile");
    const auto* description = prv_find<SmartTextArea>("description");
    channels->updateChannel(m_channelUri, title, description ? description->text() : stored.fields().description,
                            stored.fields().additionalInfo, stored.fields().defaultInvitationMessage, location,
                            m_picturePath, stored.fields().welcomeMessage, area("statusMessage"), text("phoneNumber"),
                            text("emailAddress"), text("websiteAddress"),
                            showMap ? showMap->isChecked() : stored.fields().showMap, true);
}

}  // namespace pavui
