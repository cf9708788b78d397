#include "pavui/channels/ComposeChannelUpdate.h"

#include "pav/ChannelManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/EmoticonHandler.h"
#include "pavui/PictureCropperFactory.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/VkbManager.h"
#include "pavui/channels/channelControls.h"
#include "pavui/registerControlTypes.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/wm/device/DeviceInfo.h"

#include <QtCore/QFile>

namespace pavui {

namespace {
// Page resize behaviours: the page keeps its size, or makes room for the keyboard.
const int st_keepSize = 0;
const int st_resize = 1;
const int st_inputFlags = 0x40;
const int st_fontSize = 100;
const float st_contentMinHeight = 168;
const float st_contentMaxHeight = 800;
// Cropping limits of a post picture.
const int st_maxPictureSide = 4000;
const int st_maxPictureBytes = 204800;

bool prv_physicalKeyboard() { return wm::device::HardwareInfo().isPhysicalKeyboardDevice(); }
}  // namespace

ComposeChannelUpdate::ComposeChannelUpdate(const QString& channelUri, QSharedPointer<AllServices> services,
                                           SpActivityContext activityContext, QObject* parent)
    : QObject(parent), m_channelUri(channelUri), m_services(std::move(services)) {
    registerControlTypes();
    m_sheet = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
        QStringLiteral("asset:///ComposeChannelUpdate.qml"), this);
    m_activityContext = std::move(activityContext);
    if (!m_sheet) return;

    m_title = prv_setUpField("postTitle");
    m_content = prv_setUpField("postContent");
    if (m_content) m_content->setHeightLimits(st_contentMinHeight, st_contentMaxHeight);
    if (m_title) m_title->setMax(textBounds::postTitle);
    if (m_content) m_content->setMax(textBounds::postContent);
    if (m_title)
        connect(m_title.data(), &SmartTextArea::focusedChanged, this, &ComposeChannelUpdate::onFocusChangedTitle);
    if (m_content)
        connect(m_content.data(), &SmartTextArea::focusedChanged, this, &ComposeChannelUpdate::onFocusChangedPost);

    if (auto* send = m_sheet->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("sendAction")))
        connect(send, &wm::rillwork::AbstractActionItem::triggered, this, &ComposeChannelUpdate::onSend);
    for (SmartTextArea* area : {m_title.data(), m_content.data()}) {
        if (!area) continue;
        connect(area, &SmartTextArea::textChanging, this, &ComposeChannelUpdate::prv_updatePostAction);
        connect(area, &SmartTextArea::textChanged, this, &ComposeChannelUpdate::prv_updatePostAction);
    }
    prv_updatePostAction();
    if (auto* attach = m_sheet->findChild<wm::rillwork::ImageButton*>(QStringLiteral("attachPicture")))
        connect(attach, &wm::rillwork::ImageButton::clicked, this, &ComposeChannelUpdate::attachPicture);
    if (auto* remove = m_sheet->findChild<wm::rillwork::ImageButton*>(QStringLiteral("removeImagePost")))
        connect(remove, &wm::rillwork::ImageButton::clicked, this, &ComposeChannelUpdate::removePicture);
    connect(m_sheet.data(), &wm::rillwork::Sheet::closed, this, &ComposeChannelUpdate::onClosed);

    m_emoticonInputArea = m_sheet->findChild<wm::rillwork::Container*>(QStringLiteral("emoticonInputArea"));
    m_page = m_sheet->findChild<wm::rillwork::Page*>(QStringLiteral("pav.channels.composeUpdate.page"));
    if (m_emoticonInputArea) {
        connect(m_emoticonInputArea.data(), SIGNAL(showVkb(bool)), this, SLOT(onShowVkb(bool)));
        if (auto* emoticons = m_emoticonInputArea->findChild<wm::rillwork::Container*>(QStringLiteral("emoticons")))
            connect(emoticons, SIGNAL(emoticonSelected(QString)), this, SLOT(onEmoticonSelected(QString)));
        m_emoticonHandler =
            new EmoticonHandler(m_emoticonInputArea, m_page, m_services->uiServices()->vkbManager(), this, false, 0, 0);
    }
    if (auto* image =
            m_sheet->findChild<wm::rillwork::Control*>(QStringLiteral("pav.channels.composeUpdate.imageContainer"))) {
        const float side = wm::device::DisplayInfo().pixelSize().width();
        image->setPreferredHeight(side);
        image->setPreferredWidth(side);
    }
    m_sheet->open();
    if (m_content) m_content->requestFocus();
}

ComposeChannelUpdate::~ComposeChannelUpdate() = default;

SmartTextArea* ComposeChannelUpdate::prv_setUpField(const char* name) {
    auto* field = m_sheet->findChild<SmartTextArea*>(QLatin1String(name));
    if (!field) return nullptr;
    field->setTextFilter(new wm::rillwork::SingleLineTextFilter(field));
    field->setBackgroundVisible(false);
    field->setFocusHighlightEnabled(false);
    field->inputProperties()->setFlags(st_inputFlags);
    field->textStyle()->setBase(wm::rillwork::SystemDefaults::bodyText());
    field->textStyle()->setFontSize(st_fontSize);
    field->setTextColor(m_services->uiServices()->uiStyleManager()->primaryTextColor());
    return field;
}

void ComposeChannelUpdate::connectClosed(const ReceiverSlot<>& closedSlot) {
    closedSlot.connect(m_sheet.data(), &wm::rillwork::AbstractDialog::closed);
}

void ComposeChannelUpdate::setContent(const QString& text) {
    if (m_content) m_content->setText(text, false);
}

void ComposeChannelUpdate::attachFile(const QString& path) { handleFileSelected(QStringList{path}); }

void ComposeChannelUpdate::onSend() {
    PAV_USER_EVENT("onSend");
    const QString content = m_content ? m_content->text() : QString();
    const QString title = m_title ? m_title->text() : QString();
    // Only a picture cropped and shown goes with the post.
    const QString picture = m_hasPicture ? m_picturePath : QString();
    if (content.trimmed().isEmpty() && title.trimmed().isEmpty() && picture.isEmpty()) {
        PAV_LOG(pav::LogFilter::Info) << "An empty post is not sent";
        return;
    }
    m_services->pavServices()->channelManager()->addPendingPost(m_channelUri, content, title, picture);
    if (m_sheet) m_sheet->close();
}

void ComposeChannelUpdate::onClosed() { deleteLater(); }

void ComposeChannelUpdate::handleFileSelected(const QStringList& files) {
    PAV_USER_EVENT("handleFileSelected");
    if (files.isEmpty()) return;
    m_picturePath = QString::fromUtf8(files.first().toUtf8());
    m_hasPicture = false;
    auto* cropper = new PictureCropperFactory(m_services->pavServices()->globalsManager(), m_activityContext);
    cropper->setParent(this);
    connect(cropper, &PictureCropperFactory::pictureCropped, this, &ComposeChannelUpdate::handlePictureCropped);
    connect(cropper, &PictureCropperFactory::failed, this, &ComposeChannelUpdate::handlePictureCropperFailed);
    connect(cropper, &PictureCropperFactory::canceled, this, &ComposeChannelUpdate::handlePictureCropperCanceled);
    cropper->editPicture(m_picturePath, st_maxPictureSide, st_maxPictureSide, st_maxPictureBytes, false);
}

void ComposeChannelUpdate::handleFilePickerClosed() {}

void ComposeChannelUpdate::handlePictureCropperCanceled() {
    if (!m_picturePath.isNull()) m_picturePath = QString();
    m_hasPicture = false;
    if (m_sheet) m_sheet->setProperty("showIndicator", QVariant(false));
}

void ComposeChannelUpdate::attachPicture() {
    PAV_USER_EVENT("attachPicture");
    if (!m_filePicker) {
        m_filePicker = new wm::rillwork::pickers::FilePicker(this);
        m_filePicker->setType(wm::rillwork::pickers::FileType::Picture);
        m_filePicker->setTitle(tr("Select Picture"));
        m_filePicker->setMode(wm::rillwork::pickers::FilePickerMode::Picker);
        connect(m_filePicker.data(), &wm::rillwork::pickers::FilePicker::fileSelected, this,
                &ComposeChannelUpdate::handleFileSelected);
        connect(m_filePicker.data(), &wm::rillwork::pickers::FilePicker::canceled, this,
                &ComposeChannelUpdate::handlePictureCropperCanceled);
    }
    m_filePicker->open();
}

void ComposeChannelUpdate::removePicture() {
    PAV_USER_EVENT("removePicture");
    prv_dropPicture();
    if (!m_sheet) return;
    if (auto* image = m_sheet->findChild<wm::rillwork::ImageView*>(QStringLiteral("postImage")))
        image->resetImageSource();
    m_sheet->setProperty("showIndicator", false);
}

void ComposeChannelUpdate::handlePictureCropped(QString path) {
    PAV_USER_EVENT("handlePictureCropped");
    if (path.isEmpty()) {
        handlePictureCropperFailed(tr("Failed to crop picture"));
        return;
    }
    QFile file(path);
    const wm::rillwork::Image image(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    if (image.isNull()) {
        // A picture nobody can show is not sent either.
        PAV_LOG(pav::LogFilter::Warning) << "Could not read file " << path;
        prv_dropPicture();
        prv_toast(tr("The picture could not be read"));
        return;
    }
    m_picturePath = path;
    m_hasPicture = true;
    if (!m_sheet) return;
    if (QObject* tracker = m_sheet->findChild<QObject*>(QStringLiteral("postImageTracker")))
        tracker->setProperty("image", QVariant::fromValue(image));
    m_sheet->setProperty("hasImagePost", true);
    prv_updatePostAction();
    if (m_content) m_content->requestFocus();
}

void ComposeChannelUpdate::handlePictureCropperFailed(QString message) {
    prv_dropPicture();
    PAV_LOG(pav::LogFilter::Info) << message;
}

void ComposeChannelUpdate::prv_dropPicture() {
    m_picturePath = QString();
    m_hasPicture = false;
    if (!m_sheet) return;
    if (QObject* tracker = m_sheet->findChild<QObject*>(QStringLiteral("postImageTracker")))
        tracker->setProperty("image", QVariant::fromValue(wm::rillwork::Image()));
    m_sheet->setProperty("hasImagePost", false);
    prv_updatePostAction();
}

// Post stays disabled while there is nothing to post: no title, text or picture.
void ComposeChannelUpdate::prv_updatePostAction() {
    if (!m_sheet) return;
    const bool text =
        (m_content && !m_content->text().trimmed().isEmpty()) || (m_title && !m_title->text().trimmed().isEmpty());
    m_sheet->setProperty("canPost", text || m_sheet->property("hasImagePost").toBool());
}

void ComposeChannelUpdate::prv_toast(const QString& text) {
    if (m_activityContext)
        m_activityContext->showSystemToast(text, QUrl(), wm::system::SystemUiPosition::BottomCenter, QString(), {},
                                           wm::system::SystemUiModality::Application);
}

void ComposeChannelUpdate::onFocusChangedTitle(bool focus) {
    m_focusedField = PostTitle;
    updateEmoticonState(focus);
}

void ComposeChannelUpdate::onFocusChangedPost(bool focus) {
    m_focusedField = PostContent;
    updateEmoticonState(focus);
}

void ComposeChannelUpdate::updateEmoticonState(bool focused) {
    if (!m_emoticonHandler || !m_emoticonInputArea) return;
    const bool shown = m_emoticonHandler->showEmoticonButton();
    if (!shown && focused) m_emoticonHandler->setShowEmoticonButton(true);
    auto* emoticons = m_emoticonInputArea->findChild<wm::rillwork::Container*>(QStringLiteral("emoticons"));
    auto* container = m_emoticonInputArea->findChild<wm::rillwork::Container*>(QStringLiteral("emoticonContainer"));
    if (!focused) {
        if (shown) m_emoticonHandler->setVisible(false);
        return;
    }
    m_emoticonInputArea->setVisible(true);
    if (!m_emoticonHandler->isVisible()) {
        if (m_page) m_page->setResizeBehavior(st_resize);
        return;
    }
    if (m_page) m_page->setResizeBehavior(st_keepSize);
    if (prv_physicalKeyboard() && container) container->setVisible(false);
    if (emoticons) emoticons->setVisible(false);
}

SmartTextArea* ComposeChannelUpdate::prv_target() const {
    if (m_focusedField == PostContent) return m_content;
    if (m_focusedField == PostTitle) return m_title;
    return nullptr;
}

void ComposeChannelUpdate::onShowVkb(bool show) {
    if (m_emoticonHandler) m_emoticonHandler->followKeyboardRequest(show, prv_target());
}

void ComposeChannelUpdate::onEmoticonSelected(QString emoticon) {
    SmartTextArea* target = prv_target();
    if (!target) return;
    const QString text = target->text();
    const int cursor = qBound(0, target->cursorPosition(), text.size());
    target->setText(text.left(cursor) + emoticon + text.mid(cursor), false);
    target->setCursorPosition(cursor + emoticon.size());
    if (!m_emoticonHandler) return;
    auto* vkb = m_services->uiServices()->vkbManager().data();
    if (prv_physicalKeyboard()) {
        target->requestFocus();
        m_emoticonHandler->updateForKeyboard(true);
    } else if (!vkb || !vkb->isVisible()) {
        if (m_page) m_page->setResizeBehavior(m_emoticonHandler->isVisible() ? st_keepSize : st_resize);
        target->requestFocus();
    }
}

}  // namespace pavui
