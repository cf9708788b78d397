#include "pav/GroupPicturesManager.h"

#include "pav/GroupPictureJsonAdapter.h"
#include "pav/PictureCommentJsonAdapter.h"

namespace pav {

namespace {

QString text(const iface::JsonReaderAttribute& payload, const char* name) {
    QString value;
    const iface::JsonReaderNode object = payload.toNode();
    iface::JsonReaderAttribute(object, name).read(value);
    return value;
}

}  // namespace

GroupPicturesManager::GroupPicturesManager(QSharedPointer<ListApiMultiplexer> multiplexer)
    : m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_pictures([lists = m_multiplexer](const QString& groupUri) {
          return PictureView::Handle(
              new PictureView(PictureView::Live::create(lists, PictureView::Live::Adapter(new GroupPictureJsonAdapter),
                                                        QStringLiteral("groupPicture"), groupUri, true)));
      }),
      m_comments([lists = m_multiplexer](const QString& pictureUri) {
          return CommentList::create(lists, CommentList::Adapter(new PictureCommentJsonAdapter),
                                     QStringLiteral("groupPictureComment"), pictureUri, true);
      }) {
    const QSharedPointer<JsonPipe> pipe = m_multiplexer->pipe();
    pipe->subscribe(this, QStringLiteral("groupPictureResizeForUploadResponse"),
                    [this](QObject*, const iface::JsonReaderAttribute& payload) {
                        emit groupResizePictureResponse(text(payload, "picturePath"), text(payload, "status"),
                                                        text(payload, "picturePathThumbnail"));
                    });
    pipe->subscribe(this, QStringLiteral("groupPictureShareResponse"),
                    [this](QObject*, const iface::JsonReaderAttribute& payload) {
                        emit groupPictureShareResponse(text(payload, "cookie"), text(payload, "status"));
                    });
}

GroupPicturesManager::~GroupPicturesManager() { m_multiplexer->pipe()->unsubscribe(this); }

GroupPicturesManager::PictureView::Handle GroupPicturesManager::pictures(const QString& groupUri) {
    return m_pictures.get(groupUri);
}

GroupPicturesManager::CommentList::Handle GroupPicturesManager::pictureComments(const QString& pictureUri) {
    return m_comments.get(pictureUri);
}

GroupPicture GroupPicturesManager::findPicture(const QString& groupUri, const QString& pictureUri) {
    const PictureView::Handle view = pictures(groupUri);
    return view->at(view->indexOfUri(pictureUri));
}

QString GroupPicturesManager::groupUriFromPictureUri(const QString& pictureUri) {
    const int underscore = pictureUri.indexOf(QLatin1Char('_'));
    QString group = underscore < 0 ? pictureUri : pictureUri.left(underscore);
    return group.replace(QStringLiteral("groupPicture"), QStringLiteral("group"), Qt::CaseSensitive);
}

void GroupPicturesManager::hidePicture(const QString& groupUri, const QString& pictureUri) {
    if (!pictures(groupUri)->hideOnly(pictureUri)) return;
    m_pendingGroupUri = groupUri;
    m_pendingDeleteUri = pictureUri;
}

void GroupPicturesManager::showHiddenPictures(const QString& groupUri) {
    pictures(groupUri)->showAll();
    if (groupUri == m_pendingGroupUri) m_pendingDeleteUri.clear();
}

QString GroupPicturesManager::pendingDeleteUri() const {
    // The hidden picture shows again with a new view, and leaves the view with its removal.
    const PictureView* const view = m_pictures.find(m_pendingGroupUri);
    return view && view->hiddenCount() > 0 ? m_pendingDeleteUri : QString();
}

void GroupPicturesManager::forgetPendingDelete() { m_pendingDeleteUri.clear(); }

void GroupPicturesManager::resizePictureForUpload(const QString& picturePath, const QString& tempDir,
                                                  const QString& groupUri) {
    m_requests.send("groupPictureResizeForUpload",
                    {{"picturePath", picturePath}, {"tempDir", tempDir}, {"groupUri", groupUri}});
}

void GroupPicturesManager::cancelPictureShare(const QString& picturePathThumbnail) {
    m_requests.send("groupPictureShareCancel", {{"picturePathThumbnail", picturePathThumbnail}});
}

void GroupPicturesManager::sharePictureWithGroup(const QString& picturePathThumbnail, const QString& picturePath,
                                                 const QString& caption, const QString& groupUri,
                                                 const QString& voiceNote, const QString& shareStatusId,
                                                 const QString& cookie) {
    const QSharedPointer<JsonWriter> request = Requests::make("groupPictureShare");
    request->addAttribute(QStringLiteral("picturePath"), picturePath);
    request->addAttribute(QStringLiteral("caption"), caption);
    request->addAttribute(QStringLiteral("picturePathThumbnail"), picturePathThumbnail);
    if (!voiceNote.isEmpty()) request->addAttribute(QStringLiteral("voiceNote"), voiceNote);
    if (!cookie.isEmpty()) request->addAttribute(QStringLiteral("cookie"), cookie);
    if (!shareStatusId.isEmpty()) request->addAttribute(QStringLiteral("shareStatusId"), shareStatusId);
    request->addAttribute(QStringLiteral("groupUri"), groupUri);
    m_requests.send(request);
}

void GroupPicturesManager::changeCaption(const QString& caption, const QString& pictureUri) {
    m_requests.sendKept("groupPictureCaptionChange", {{"caption", caption}, {"pictureUri", pictureUri}});
}

void GroupPicturesManager::addComment(const QString& message, const QString& pictureUri) {
    m_requests.sendKept("groupPictureCommentAdd", {{"message", message}, {"pictureUri", pictureUri}});
}

void GroupPicturesManager::addFavoriteTag(const QString& pictureUri) {
    if (pictureUri.isEmpty()) return;
    m_requests.sendKept("groupPictureFavoriteTagAdd",
                        {{"pictureUri", pictureUri}, {"message", QObject::tr("Likes this picture.")}});
}

void GroupPicturesManager::removeFavoriteTag(const QString& pictureUri) {
    if (pictureUri.isEmpty()) return;
    m_requests.sendKept("groupPictureFavoriteTagRemove", {{"pictureUri", pictureUri}});
}

void GroupPicturesManager::deletePicture(const QString& pictureUri, bool localOnly) {
    const QSharedPointer<JsonWriter> request = Requests::make("groupPictureDelete");
    request->addAttribute(QStringLiteral("localOnly"), localOnly);
    request->addAttribute(QStringLiteral("pictureUri"), pictureUri);
    m_requests.send(request);
}

void GroupPicturesManager::clearSplatPicture(const QString& pictureUri) {
    m_requests.sendOwn("groupClearSplatPicture", {{"pictureUri", pictureUri}});
}

void GroupPicturesManager::clearSplatPictureComments(const QString& pictureUri) {
    m_requests.sendOwn("groupClearSplatPictureComments", {{"pictureUri", pictureUri}});
}

void GroupPicturesManager::appendVoiceNote(const QString& voiceNote, const QString& pictureUri) {
    m_requests.send("groupPictureVoicenoteAppend", {{"voiceNote", voiceNote}, {"pictureUri", pictureUri}});
}

void GroupPicturesManager::deleteVoiceNote(const QString& pictureUri) {
    m_requests.send("groupPictureVoicenoteDelete", {{"pictureUri", pictureUri}});
}

}  // namespace pav
