#include "pav/AvatarManager.h"

#include "iface/ObservableTracker.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/ImageFactory.h"
#include "pav/JsonPipe.h"
#include "pav/JsonStream.h"
#include "pav/JsonUtil.h"
#include "pav/JsonWriter.h"
#include "pav/StreamQueue.h"

namespace pav {

namespace {

const char* const st_defaultAvatar = "asset:///images/defaultAvatar.png";
const char* const st_liveCoverDefault = "asset:///images/LiveCovers/default_avatar.png";

QExplicitlySharedDataPointer<ImageTrackerObservableValue> assetPicture(const char* url) {
    return QExplicitlySharedDataPointer<ImageTrackerObservableValue>(
        new ImageTrackerObservableValue(QString::fromLatin1(url)));
}

// The current picture of a default, read tracked; an empty picture should it have none.
QSharedPointer<wm::rillwork::Image> defaultPicture(
    const QExplicitlySharedDataPointer<ImageTrackerObservableValue>& value) {
    iface::ObservableTracker::noteRead(value.data());
    const QSharedPointer<wm::rillwork::Image> picture = value->get();
    return picture ? picture : QSharedPointer<wm::rillwork::Image>(new wm::rillwork::Image);
}

QString sendRequest(JsonStream& stream, const QString& userUri) {
    const QString id = stream.newStreamId();
    const QSharedPointer<JsonWriter> request = Requests::make("requestAvatar");
    JsonUtil::addAttribute(request, "userUri", userUri);
    JsonUtil::addAttribute(request, "streamId", id);
    stream.pipe()->requests().send(request);
    return id;
}

// The own record for the own URI, else the contact's; both tracked reads.
Contact userRecord(GlobalsManager& globals, ContactManager& contacts, const QString& userUri) {
    const Contact own = globals.profile();
    return own.uri() == userUri ? own : contacts.contact(userUri);
}

// The streamed pictures may outlive the manager: their functions hold what they use.
ImageStreamer::Request requestFunction(const QSharedPointer<JsonStream>& stream) {
    return [stream](const QString& uri) { return sendRequest(*stream, uri); };
}

ImageStreamer::Version versionFunction(const QSharedPointer<GlobalsManager>& globals,
                                       const QSharedPointer<ContactManager>& contacts) {
    return [globals, contacts](const QString& uri) { return userRecord(*globals, *contacts, uri).avatarHash(); };
}

}  // namespace

AvatarManager::AvatarManager(QSharedPointer<ContactManager> contacts, QSharedPointer<GlobalsManager> globals,
                             QSharedPointer<JsonStream> stream, QSharedPointer<StreamQueue> queue)
    : m_globals(std::move(globals)),
      m_contacts(std::move(contacts)),
      m_stream(std::move(stream)),
      m_queue(std::move(queue)),
      m_fullSize(m_stream, m_queue, requestFunction(m_stream), versionFunction(m_globals, m_contacts)),
      m_scaled(m_stream, m_queue, requestFunction(m_stream), versionFunction(m_globals, m_contacts)),
      // The URI is its own version: one request per URI.
      m_static(m_stream, m_queue, requestFunction(m_stream), [](const QString& uri) { return uri; }),
      m_default(assetPicture(st_defaultAvatar)),
      m_liveCoverDefault(assetPicture(st_liveCoverDefault)) {
    m_scaled.setConverter(&createScaledImage);
}

AvatarManager::~AvatarManager() = default;

AvatarManager::ImagePtr AvatarManager::getAvatar(const QString& userUri) const {
    return prv_lookup(m_fullSize, userUri, m_default);
}

AvatarManager::ImagePtr AvatarManager::getScaledAvatar(const QString& userUri) const {
    return prv_lookup(m_scaled, userUri, m_default);
}

AvatarManager::ImagePtr AvatarManager::getStaticAvatar(const QString& userUri) const {
    return prv_lookup(m_static, userUri, m_default);
}

AvatarManager::ImagePtr AvatarManager::getLiveCoverAvatar(const QString& userUri) const {
    return prv_lookup(m_fullSize, userUri, m_liveCoverDefault);
}

bool AvatarManager::isAvatarLoading(const QString& userUri) const {
    return !userUri.isEmpty() && m_fullSize.image(userUri).isNull();
}

AvatarManager::AvatarState AvatarManager::avatarState(const QString& userUri) const {
    if (userUri.isEmpty()) return NoAvatar;
    const Contact record = prv_record(userUri);
    if (record.isPlaceholder()) return NotLoaded;
    return record.avatarHash().isEmpty() ? NoAvatar : HasAvatar;
}

void AvatarManager::requestAvatarData(const QString& userUri, AvatarDataReceiver receiver, int tag) {
    const boost::function<void(QByteArray)> function = receiver.function;
    const JsonStream::Function callback = [function](const QString&, const QByteArray& bytes, int) { function(bytes); };
    m_stream->expect(sendAvatarRequest(userUri), JsonStream::Callback{receiver.receiver, callback}, streamOwner(tag));
}

void AvatarManager::deliverAvatarData(const QString& userUri, AvatarDataReceiver receiver, int tag,
                                      const QByteArray& data, int state) {
    if (state == 2) {
        requestAvatarData(userUri, receiver, tag);
        return;
    }
    if ((state != 0 && state != 1) || !receiver.receiver) return;
    receiver.function(state == 0 ? data : QByteArray());
}

const void* AvatarManager::streamOwner(int tag) {
    return reinterpret_cast<const void*>(static_cast<quintptr>(static_cast<unsigned>(tag)));
}

QString AvatarManager::sendAvatarRequest(const QString& userUri) const { return sendRequest(*m_stream, userUri); }

Contact AvatarManager::prv_record(const QString& userUri) const { return userRecord(*m_globals, *m_contacts, userUri); }

AvatarManager::ImagePtr AvatarManager::prv_lookup(
    ImageStreamer& streamer, const QString& userUri,
    const QExplicitlySharedDataPointer<ImageTrackerObservableValue>& fallback) const {
    if (userUri.isEmpty()) return defaultPicture(fallback);
    const ImagePtr picture = streamer.image(userUri);
    return picture ? picture : defaultPicture(fallback);
}

QSharedPointer<wm::rillwork::Image> createScaledImage(QByteArray bytes) {
    if (bytes.isEmpty()) return QSharedPointer<wm::rillwork::Image>();
    return ImageFactory(bytes).createImage(false, AvatarManager::scaledSide, AvatarManager::scaledSide);
}

}  // namespace pav
