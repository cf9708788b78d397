// Test helper: the UI's pipe to the messaging core, keeping the texts it writes.
#ifndef PAV_LIBPAV_TESTS_LIVE_CAPTUREPIPE_H
#define PAV_LIBPAV_TESTS_LIVE_CAPTUREPIPE_H

#include "pav/JsonWriter.h"
#include "pav/PPSManager.h"

#include <QtCore/QList>
#include <QtCore/QRegularExpression>
#include <QtCore/QStringList>

#include <string>

namespace pav::test {

class CapturePipe : public PPSManager {
public:
    CapturePipe() : PPSManager("/pps/services/pavcore/pav", "pav", "pav", "?backlog=2048") {}
    void writeEncoded(const QByteArray& dat) override {
        sent << JsonWriter::jsonOf(dat);
        PPSManager::writeEncoded(dat);
    }
    // The number of elements of each request of that name, in order.
    QList<int> elementCounts(const QString& name, const QString& key = "uri") const {
        QList<int> counts;
        for (const QString& text : sent)
            if (text.startsWith("{\"" + name + "\"")) counts << text.count("{\"" + key + "\":");
        return counts;
    }
    // The texts sent of requests of that name.
    QStringList named(const QString& name) const { return sent.filter(QRegularExpression("^\\{\"" + name + "\"")); }
    QStringList sent;
};

// The rows of users 101 .. 100 + count in the core's store, each a contact in category 1 with the
// PIN "2a3b4" followed by its id.
inline std::string seededContactsSql(int count) {
    const std::string ids = "with recursive n(i) as (select 101 union all select i + 1 from n where i < " +
                            std::to_string(100 + count) + ") ";
    return ids +
           "insert into Users (UserId, RegIdIdent, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, "
           "IsIgnored) select i, i + 1000, 0, 'User ' || i, '', '', '', 0 from n;" +
           ids + "insert into UserPins (UserId, Pin) select i, '2a3b4' || i from n;" + ids +
           "insert into Contacts (UserId, ServerPin, PersonalMessage, PersonalMessageTimestamp, NowPlayingMessage, "
           "CurrentStatus, IsStatusBusy, PlatformVersion, IsPlatformEnabled, EncryptedEncryptionKey, "
           "RegistrationPassword, AvatarImage, AvatarHash, AvatarType, IsAvatarDirty, CategoryId, IsBlockedByUser, "
           "IsUserBlocked, BlockRecentUpdates, DeviceProfileRequestTimestamp, IsOutgoingTrafficBlocked) select i, "
           "null, '', 0, '', '', 0, 0, 1, x'6b6579', 'secret', x'', '', '', 0, 1, 0, 0, 0, 0, 0 from n;";
}

}  // namespace pav::test

#endif
