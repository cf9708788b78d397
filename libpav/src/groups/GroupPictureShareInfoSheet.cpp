#include "pavui/groups/GroupPictureShareInfoSheet.h"

#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/GroupPicturesManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/RandomUtil.h"
#include "pav/RequestRefusals.h"
#include "pav_ccl/PAVCcl.h"
#include "pav_ccl/PAVCclEventAttributes.h"
#include "pavui/AllServices.h"
#include "pavui/ImageRotator.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextField.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/ValueControls.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <utility>

namespace pavui {

namespace {

const QString st_succeeded = QStringLiteral("Succeeded");
const int st_submitKey = 7;

// The error label's text for a failed resize; null for a status it does not know.
QString resizeErrorText(const QString& status, int maxSize) {
    static const struct {
        const char* status;
        const char* text;
    } st_texts[] = {
        {"FailedPictureTooBig",
         QT_TRANSLATE_NOOP("pavui::GroupPictureShareInfoSheet", "The picture is too large. The maximum size is %1 MB")},
        {"FailedFileDoesNotExist",
         QT_TRANSLATE_NOOP("pavui::GroupPictureShareInfoSheet", "This picture is no longer available.")},
        {"FailedFileAccessError", QT_TRANSLATE_NOOP("pavui::GroupPictureShareInfoSheet", "Unable to access picture.")},
        {"FailedWrongPictureType",
         QT_TRANSLATE_NOOP("pavui::GroupPictureShareInfoSheet", "Unsupported picture format.")},
        {"FailedResizeError",
         QT_TRANSLATE_NOOP("pavui::GroupPictureShareInfoSheet", "Couldn't resize. Please try again.")},
        // The resized copy could not be written.
        {"FailedStorageFull",
         QT_TRANSLATE_NOOP("pavui::GroupPictureShareInfoSheet",
                           "This phone's storage is full. Make room, then add the picture again.")},
    };
    for (const auto& entry : st_texts)
        if (status == QLatin1String(entry.status)) {
            const QString text = GroupPictureShareInfoSheet::tr(entry.text);
            return text.contains(QLatin1String("%1")) ? text.arg(maxSize) : text;
        }
    return QString();
}

void hearRefusals(const QSharedPointer<AllServices>& services, GroupPictureShareInfoSheet* sheet) {
    if (const QSharedPointer<pav::PAVServices> pav = services->pavServices())
        QObject::connect(pav->groupRefusals().data(), &pav::RequestRefusals::requestFailed, sheet,
                         &GroupPictureShareInfoSheet::onRequestFailed);
}

}  // namespace

GroupPictureShareInfoSheet::GroupPictureShareInfoSheet(QSharedPointer<AllServices> services,
                                                       SpActivityContext activityContext, const QString& picturePath,
                                                       const QString& groupUri, QObject* parent)
    : GroupPictureShareInfoSheet(services->groupManager(), std::move(activityContext), picturePath, groupUri, QString(),
                                 QString(), false, parent) {
    hearRefusals(services, this);
}

GroupPictureShareInfoSheet::GroupPictureShareInfoSheet(QSharedPointer<AllServices> services,
                                                       SpActivityContext activityContext, const QString& thumbnailPath,
                                                       const QString& groupUri, const QString& caption,
                                                       const QString& pictureUri, QObject* parent)
    : GroupPictureShareInfoSheet(services->groupManager(), std::move(activityContext), thumbnailPath, groupUri, caption,
                                 pictureUri, true, parent) {
    hearRefusals(services, this);
}

GroupPictureShareInfoSheet::GroupPictureShareInfoSheet(QSharedPointer<pav::GroupManager> groupManager,
                                                       SpActivityContext activityContext, const QString& picturePath,
                                                       const QString& groupUri, const QString& caption,
                                                       const QString& pictureUri, bool editMode, QObject* parent)
    : QObject(parent),
      m_groupManager(std::move(groupManager)),
      m_activityContext(std::move(activityContext)),
      m_picturePath(picturePath),
      m_groupUri(groupUri),
      m_caption(caption),
      m_editMode(editMode),
      m_pictureUri(pictureUri) {
    m_sheet = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
        QStringLiteral("asset:///GroupPictureShareInfo.qml"), this);
    const QSharedPointer<pav::GroupPicturesManager> pictures = m_groupManager->groupPicturesManager();
    connect(pictures.data(), &pav::GroupPicturesManager::groupResizePictureResponse, this,
            &GroupPictureShareInfoSheet::handlePictureResizeResponse);
    connect(pictures.data(), &pav::GroupPicturesManager::groupPictureShareResponse, this,
            &GroupPictureShareInfoSheet::handlePictureShareResponse);
    m_captionField = new SmartTextField([](const QString&) { return false; }, textBounds::pictureCaption);
    m_captionField->setObjectName(QStringLiteral("textAreaCaption"));
    if (auto* input = m_captionField->input()) input->setSubmitKey(st_submitKey);
    if (auto* container = prv_child<wm::rillwork::Container>("captionContainer"))
        container->add(m_captionField);
    else
        m_captionField->setParent(m_sheet ? static_cast<QObject*>(m_sheet) : this);
    connect(m_captionField.data(), &SmartTextField::textChanging, this, &GroupPictureShareInfoSheet::onTextChanging);
    if (auto* voiceNote = prv_child<wm::rillwork::Button>("buttonAddVoiceNote"))
        connect(voiceNote, &wm::rillwork::Button::clicked, this, &GroupPictureShareInfoSheet::onAddVoiceNoteClicked);
    if (auto* cancel = prv_child<wm::rillwork::ActionItem>("cancelAction"))
        connect(cancel, &wm::rillwork::ActionItem::triggered, this, &GroupPictureShareInfoSheet::uploadCanceled);
    // Shown before the largest picture size is known, as the refresh shows them after.
    prv_setTexts();
    pictures->resizePictureForUpload(m_picturePath, QDir::tempPath() + QDir::separator(), m_groupUri);
    if (m_sheet) m_sheet->open();
    m_captionField->requestFocus();
    new iface::RunUntilTrue([this] { return prv_readMaxSize(); }, this);
}

GroupPictureShareInfoSheet::~GroupPictureShareInfoSheet() {
    disconnect(m_groupManager->groupPicturesManager().data(), &pav::GroupPicturesManager::groupResizePictureResponse,
               this, nullptr);
    if (auto* view = prv_child<wm::rillwork::ImageView>("imageViewPictureToShare")) {
        view->resetImage();
        view->resetImageSource();
    }
}

wm::rillwork::Sheet* GroupPictureShareInfoSheet::sheet() const { return m_sheet; }
SmartTextField* GroupPictureShareInfoSheet::captionField() const { return m_captionField; }

template <class T>
T* GroupPictureShareInfoSheet::prv_child(const char* name) const {
    return m_sheet ? m_sheet->findChild<T*>(QLatin1String(name)) : nullptr;
}

void GroupPictureShareInfoSheet::close() {
    PAV_USER_EVENT("close");
    if (m_sheet) m_sheet->close();
}

void GroupPictureShareInfoSheet::connectClosed(const ReceiverSlot<>& closedSlot) {
    closedSlot.connect(m_sheet.data(), &wm::rillwork::AbstractDialog::closed);
}

bool GroupPictureShareInfoSheet::prv_readMaxSize() {
    const int maxSize = m_groupManager->groupGlobalsManager()->maxPictureShareSize() / 1000;
    if (maxSize < 1) return false;
    m_maxSize = maxSize;
    new iface::ObservableMonitor([this] { prv_refresh(); }, this);
    return true;
}

void GroupPictureShareInfoSheet::prv_setTexts() {
    if (m_captionField) m_captionField->setHintText(tr("Enter a caption"));
    if (auto* titleBar = prv_child<wm::rillwork::TitleBar>("titleBar"))
        titleBar->setTitle(m_editMode ? tr("Edit Picture") : tr("Add Picture"));
    if (auto* upload = prv_child<wm::rillwork::ActionItem>("buttonUpload"))
        upload->setTitle(m_editMode ? tr("Save") : tr("Upload"));
}

void GroupPictureShareInfoSheet::prv_refresh() {
    LocaleManager::trackLocale();
    prv_setTexts();
    if (m_editMode && m_captionField) m_captionField->setText(m_caption);
    auto* indicator = prv_child<wm::rillwork::ActivityIndicator>("activityIndicator");
    auto* error = prv_child<wm::rillwork::Label>("errorInfoLabel");
    if (m_resizeStatus.isEmpty() && m_resizedPath.isEmpty()) {
        if (indicator) indicator->setVisible(true);
    } else if (m_resizeStatus != st_succeeded) {
        if (indicator) indicator->setVisible(false);
        if (error) error->setVisible(true);
        const QString text = resizeErrorText(m_resizeStatus, m_maxSize);
        if (text.isNull())
            PAV_LOG(pav::LogFilter::Warning) << "Unrecognized picture share status: " << m_resizeStatus;
        else if (error)
            error->setText(text);
    } else {
        if (error) error->setVisible(false);
        if (auto* view = prv_child<wm::rillwork::ImageView>("imageViewPictureToShare")) {
            view->setImageSource(QUrl::fromLocalFile(m_resizedPath));
            view->setVisible(true);
        }
        if (indicator) indicator->setVisible(false);
    }
    if (auto* group = prv_child<wm::rillwork::Container>("containerGroupName")) group->setVisible(false);
}

void GroupPictureShareInfoSheet::handlePictureResizeResponse(QString picturePath, QString status,
                                                             QString picturePathThumbnail) {
    if (picturePath != m_picturePath) {
        PAV_LOG(pav::LogFilter::Warning) << "diff path";
        return;
    }
    PAV_USER_EVENT("handlePictureResizeResponse");
    m_resizeStatus = status;
    if (status == st_succeeded) {
        m_resizedPath = picturePathThumbnail;
        if (auto* view = prv_child<wm::rillwork::ImageView>("imageViewPictureToShare")) {
            view->setRotationZ(ImageRotator::displayRotation(m_resizedPath));
            view->setImageSource(QUrl::fromLocalFile(m_resizedPath));
            view->setVisible(true);
        }
        if (m_captionField) {
            if (auto* input = m_captionField->input())
                connect(input, &wm::rillwork::TextInputProperties::submitted, this,
                        &GroupPictureShareInfoSheet::onUploadClicked, Qt::UniqueConnection);
            m_captionField->setEnabled(true);
        }
        if (auto* upload = prv_child<wm::rillwork::ActionItem>("buttonUpload"))
            connect(upload, &wm::rillwork::ActionItem::triggered, this, &GroupPictureShareInfoSheet::onUploadClicked,
                    Qt::UniqueConnection);
        // A caption typed while the picture was made ready may go with it now.
        if (!m_uploading && m_captionField && !m_captionField->text().isEmpty()) prv_setUploadEnabled(true);
    }
    // The view waits for the largest picture size.
    if (m_maxSize >= 1) prv_refresh();
}

void GroupPictureShareInfoSheet::prv_setUploadEnabled(bool enabled) {
    if (auto* upload = prv_child<wm::rillwork::ActionItem>("buttonUpload")) upload->setEnabled(enabled);
}

void GroupPictureShareInfoSheet::onTextChanging(QString text) {
    if (text.isEmpty()) {
        prv_setUploadEnabled(false);
        return;
    }
    if (auto* warning = prv_child<wm::rillwork::Label>("labelCaptionWarning")) warning->setVisible(false);
    if (!m_uploading) prv_setUploadEnabled(m_resizeStatus == st_succeeded);
}

void GroupPictureShareInfoSheet::onUploadClicked() {
    PAV_USER_EVENT("onUploadClicked");
    prv_setUploadEnabled(false);
    const QString caption = m_captionField ? m_captionField->text() : QString();
    auto* warning = prv_child<wm::rillwork::Label>("labelCaptionWarning");
    if (caption.trimmed().isEmpty()) {
        m_uploading = false;
        if (warning) warning->setVisible(true);
        return;
    }
    const QSharedPointer<pav::GroupPicturesManager> pictures = m_groupManager->groupPicturesManager();
    if (m_editMode) {
        pictures->changeCaption(caption, m_pictureUri);
        close();
        return;
    }
    m_uploading = true;
    if (warning) warning->setVisible(false);
    m_cookie = QString::number(pav::RandomUtil::random32() & 0x7fffffffU);
    pictures->sharePictureWithGroup(m_resizedPath, m_picturePath, caption, m_groupUri, QString(), QString(), m_cookie);
    const qint64 size = QFileInfo(m_picturePath).size();
    pav_ccl::PAVCclEventAttributes attributes;
    attributes.add(QStringLiteral("size_category"), pav_ccl::PAVCcl::sizeCategory(size));
    attributes.add(QStringLiteral("raw_size"), QString::number(size));
    attributes.add(QStringLiteral("group"), pav_ccl::PAVCcl::anonymisedId(m_groupUri));
    pav_ccl::PAVCcl(QString()).logCustomEvent(QStringLiteral("onGroupPictureUpload"), attributes);
}

void GroupPictureShareInfoSheet::handlePictureShareResponse(QString cookie, QString status) {
    PAV_USER_EVENT("handlePictureShareResponse");
    // Another sheet's answer leaves this upload running.
    if (cookie != m_cookie || m_cookie.isEmpty()) return;
    m_uploading = false;
    if (status == st_succeeded) {
        prv_toast(tr("Picture added"), wm::system::SystemUiPosition::TopCenter);
        close();
        return;
    }
    prv_toast(tr("Error sharing picture."), wm::system::SystemUiPosition::MiddleCenter);
    prv_setUploadEnabled(true);
}

void GroupPictureShareInfoSheet::onRequestFailed(const QString& request, const QString&, const QString& cookie) {
    if (request != QLatin1String("groupPictureShare") || m_cookie.isEmpty() || cookie != m_cookie) return;
    // The main screen says why; the picture stays, to upload again.
    m_uploading = false;
    if (m_captionField && !m_captionField->text().trimmed().isEmpty()) prv_setUploadEnabled(true);
}

void GroupPictureShareInfoSheet::prv_toast(const QString& text, int position) {
    if (m_activityContext)
        m_activityContext->showSystemToast(text, QUrl(), wm::system::SystemUiPosition::Type(position), QString(), {},
                                           wm::system::SystemUiModality::Application);
}

void GroupPictureShareInfoSheet::uploadCanceled() {
    PAV_USER_EVENT("uploadCanceled");
    m_groupManager->groupPicturesManager()->cancelPictureShare(m_resizedPath);
    close();
}

void GroupPictureShareInfoSheet::onAddVoiceNoteClicked() { PAV_USER_EVENT("onAddVoiceNoteClicked"); }

}  // namespace pavui
