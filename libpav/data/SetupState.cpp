#include "pav/SetupState.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = SetupState::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::nameField("state", &D::state, SetupStateType::staticMetaObject, SetupStateType::NotSet),
    F::nameField("progressMessage", &D::progressMessage, SetupStateProgressMessage::staticMetaObject,
                 SetupStateProgressMessage::NotSet),
};

}  // namespace

SetupState::SetupState(SetupStateType::Type state, SetupStateProgressMessage::Type progressMessage) {
    m_d->state = state;
    m_d->progressMessage = progressMessage;
}

void SetupState::readJson(const iface::JsonReaderAttribute& object) { detail::readFields(*m_d, object, st_fields); }

void SetupState::writeJson(JsonWriter& object) const { detail::writeFields(*m_d, object, st_fields); }

SetupStateType::Type SetupState::stateFromString(const QString& name, SetupStateType::Type fallback) {
    return SetupStateType::Type(detail::enumValue(SetupStateType::staticMetaObject, name, fallback));
}

SetupStateProgressMessage::Type SetupState::progressMessageFromString(const QString& name,
                                                                      SetupStateProgressMessage::Type fallback) {
    return SetupStateProgressMessage::Type(
        detail::enumValue(SetupStateProgressMessage::staticMetaObject, name, fallback));
}

QString SetupState::stateToString(int state) { return detail::enumName(SetupStateType::staticMetaObject, state); }

QString SetupState::progressMessageToString(int progressMessage) {
    return detail::enumName(SetupStateProgressMessage::staticMetaObject, progressMessage);
}

bool SetupState::operator==(const SetupState& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

}  // namespace pav
