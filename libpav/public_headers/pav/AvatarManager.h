// User pictures by user URI, streamed from the core on demand: as sent, scaled into a 248 by 248
// box, or fetched once per URI. Lookups are tracked reads, so a computation that shows a picture
// keeps it alive and runs again when it arrives; until then, and when there is none, a default
// picture stands in. UI thread only.
#ifndef PAV_AVATARMANAGER_H
#define PAV_AVATARMANAGER_H

#include "pav/Contact.h"
#include "pav/ImageStreamer.h"
#include "pav/ImageTrackerObservableValue.h"
#include "platform/rillwork/Image.h"

#include <QtCore/QByteArray>
#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <boost/function.hpp>

namespace pav {

class ContactManager;
class GlobalsManager;
class JsonStream;
class StreamQueue;

class AvatarManager {
public:
    using ImagePtr = QSharedPointer<wm::rillwork::Image>;

    enum AvatarState { HasAvatar = 0, NoAvatar = 1, NotLoaded = 2 };

    // Called only while its receiver lives.
    struct AvatarDataReceiver {
        QPointer<QObject> receiver;
        boost::function<void(QByteArray)> function;
    };

    // The side of the box the scaled pictures fit into.
    static const int scaledSide = 248;

    AvatarManager(QSharedPointer<ContactManager> contacts, QSharedPointer<GlobalsManager> globals,
                  QSharedPointer<JsonStream> stream, QSharedPointer<StreamQueue> queue);
    virtual ~AvatarManager();
    AvatarManager(const AvatarManager&) = delete;
    AvatarManager& operator=(const AvatarManager&) = delete;

    // Never null: the default picture while the user's picture is missing.
    ImagePtr getAvatar(const QString& userUri) const;
    ImagePtr getScaledAvatar(const QString& userUri) const;
    // Asked for once per URI, whatever the user's record does later.
    ImagePtr getStaticAvatar(const QString& userUri) const;
    // As getAvatar, with the live cover's default picture.
    ImagePtr getLiveCoverAvatar(const QString& userUri) const;
    bool isAvatarLoading(const QString& userUri) const;
    AvatarState avatarState(const QString& userUri) const;

    // The picture's bytes as the core sends them, handed over once when the stream ends (what came
    // so far on an error or a resynchronisation). A non-zero tag groups the stream for
    // JsonStream::cancelOwner (see streamOwner).
    void requestAvatarData(const QString& userUri, AvatarDataReceiver receiver, int tag);
    // State 0 hands data over, 1 an empty array, 2 asks the core; any other does nothing.
    void deliverAvatarData(const QString& userUri, AvatarDataReceiver receiver, int tag, const QByteArray& data,
                           int state);
    // The stream owner of a tag.
    static const void* streamOwner(int tag);

private:
    QString sendAvatarRequest(const QString& userUri) const;
    Contact prv_record(const QString& userUri) const;
    ImagePtr prv_lookup(ImageStreamer& streamer, const QString& userUri,
                        const QExplicitlySharedDataPointer<ImageTrackerObservableValue>& fallback) const;

    QSharedPointer<GlobalsManager> m_globals;
    QSharedPointer<ContactManager> m_contacts;
    QSharedPointer<JsonStream> m_stream;
    QSharedPointer<StreamQueue> m_queue;
    // Lookups read them tracked, which is not a change of the manager.
    mutable ImageStreamer m_fullSize;
    mutable ImageStreamer m_scaled;
    mutable ImageStreamer m_static;
    QExplicitlySharedDataPointer<ImageTrackerObservableValue> m_default;
    QExplicitlySharedDataPointer<ImageTrackerObservableValue> m_liveCoverDefault;
};

// The picture fitted into the scaled avatars' box without GIF animation; null for no bytes.
QSharedPointer<wm::rillwork::Image> createScaledImage(QByteArray bytes);

}  // namespace pav

#endif
