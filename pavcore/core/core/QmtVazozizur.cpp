#include "pavcore/core/core/QmtVazozizur.h"

#include "crypto/keystead/random.h"
#include "pavcore/core/core/EmailMigrationListener.h"
#include "pavcore/core/core/orvImTypeName.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Serializer.h"

#include <boost/lexical_cast.hpp>

#include <ostream>

namespace pav::core {

QmtVazozizur::QmtVazozizur(orv::io::AsyncLoop& loop, db::MasterDb& db, crypto::keystead::ContextHolder const& crypto,
                           data::Profile& profile, UiVazozizur& uiVazozizur, ChannelReceiver& channelReceiver,
                           PlatformReceiver& platformReceiver, FileTransferReceiver& fileTransferManager,
                           ConversationReceiver& conversationManager, InviteAcceptedReceiver& invitationManager,
                           data::IdGenerator& idGenerator, IsTransportConnected isTransportConnected,
                           SendOrvIm sendOrvIm, SendKeyNego sendKeyNego, ProxyOrvIm proxyOrvIm,
                           CreateEmailMigrationListener createEmailMigrationListener, MayAppConnect mayAppConnect,
                           Config const& config)
    : m_loop(loop),
      m_db(db),
      m_crypto(crypto),
      m_profile(profile),
      m_uiVazozizur(uiVazozizur),
      m_channelReceiver(channelReceiver),
      m_platformReceiver(platformReceiver),
      m_fileTransferManager(fileTransferManager),
      m_conversationManager(conversationManager),
      m_invitationManager(invitationManager),
      m_idGenerator(idGenerator),
      m_isTransportConnected(std::move(isTransportConnected)),
      m_sendOrvIm(std::move(sendOrvIm)),
      m_sendKeyNego(std::move(sendKeyNego)),
      m_proxyOrvIm(std::move(proxyOrvIm)),
      m_createEmailMigrationListener(std::move(createEmailMigrationListener)),
      m_mayAppConnect([test = std::move(mayAppConnect)](std::string const& dname) { return test && test(dname); }),
      m_config(config),
      m_clock(db.m_clock),
      m_serializer(std::make_unique<orv::orv_im::Serializer>(profile.clientVersion, profile.address.registrationId())),
      m_lastSetupState(profile.setupState()),
      m_anyOutgoingTrafficBlocked(data::Contact::anyOutgoingTrafficBlocked(db)) {
    prv_buildDispatchTable();
}

QmtVazozizur::~QmtVazozizur() = default;

std::string QmtVazozizur::prv_randomUpperCaseString(std::size_t n) {
    std::string letters;
    letters.reserve(n);
    std::string bytes;
    while (letters.size() < n) {
        bytes.clear();
        crypto::keystead::appendRandom(m_crypto, bytes, n - letters.size());
        for (unsigned char byte : bytes) {
            // 234 = 9 * 26: taking the rest of larger bytes would favour the first letters.
            if (byte < 234 && letters.size() < n) letters.push_back(static_cast<char>('A' + byte % 26));
        }
    }
    return letters;
}

bool QmtVazozizur::prv_parsesAsDouble(std::string const& text) {
    double value = 0;
    return boost::conversion::try_lexical_convert(text, value);
}

std::vector<QmtVazozizur::ServerRequest> QmtVazozizur::outstandingRequests() const {
    std::vector<ServerRequest> requests;
    for (auto const& entry : m_serverRequests) requests.push_back(entry.second);
    return requests;
}

orv::qmt::Endpoint QmtVazozizur::prv_serverEndpoint() const {
    if (!m_profile.suid.empty()) return orv::qmt::Endpoint(m_profile.suid, m_profile.guid);
    return orv::qmt::Endpoint(m_profile.guid, "");
}

int QmtVazozizur::prv_orvImLogLevel() const {
    return m_profile.setupState() == data::SetupState::Success ? 7 : m_config.orvImSetupLogLevel;
}

std::uint32_t QmtVazozizur::prv_nextId() { return m_idGenerator.next(); }

std::ostream& operator<<(std::ostream& out, QmtVazozizur::SendResult::type result) {
    static char const* const names[] = {
        "Sent", "Queued", "QueueFull", "PermanentFailure", "NotRegistered", "MessageOutstanding"};
    if (result < sizeof names / sizeof names[0]) return out << names[result];
    return out << static_cast<std::uint32_t>(result);
}

std::ostream& operator<<(std::ostream& out, QmtVazozizur::ServerRequest const& request) {
    return out << "pav::core::QmtVazozizur::ServerRequest[" << orvImTypeName(request.type)
               << " requestId=" << request.requestId << " qmtId=" << request.qmtId << " sentTime=" << request.sentTime
               << "]";
}

}  // namespace pav::core
