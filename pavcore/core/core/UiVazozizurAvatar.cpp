// The profile picture as the server link and the profile requests store it.
#include "pavcore/core/core/UiVazozizur.h"

#include "pavcore/core/data/Profile.h"

namespace pav::core {

bool UiVazozizur::setProfileAvatar(std::string const& type, std::string const& data, std::string const& hash,
                                   data::AvatarState::type state) {
    data::Profile::Update update;
    update.avatarType = type;
    update.avatarData = data;
    update.avatarHash = hash;
    update.avatarState = state;
    if (!m_profile || !m_profile->save(update)) return false;
    sendList(protocol::ListMessage::listChange, data::Profile::Update::listType, &update, &update + 1,
             protocol::SendArgs());
    data::Profile::LocalUserUpdate const user(update);
    sendList(protocol::ListMessage::listChange, data::Profile::LocalUserUpdate::listType, &user, &user + 1,
             protocol::SendArgs());
    if (m_links.avatarChanged) m_links.avatarChanged(hash);
    return true;
}

}  // namespace pav::core
