// The value of the core's global "setupState": the setup's state and progress message, each
// travelling by name. Implicitly shared.
#ifndef PAV_SETUPSTATE_H
#define PAV_SETUPSTATE_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/SetupStateProgressMessage.h"
#include "pav/SetupStateType.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QString>

namespace pav {

struct SetupStateFields : QSharedData {
    int state = SetupStateType::NotSet;
    int progressMessage = SetupStateProgressMessage::NotSet;
};

class SetupState : public detail::SharedRecord<SetupStateFields> {
public:
    using Fields = SetupStateFields;

    SetupState() = default;
    SetupState(SetupStateType::Type state, SetupStateProgressMessage::Type progressMessage);

    SetupStateType::Type state() const { return SetupStateType::Type(m_d->state); }
    SetupStateProgressMessage::Type progressMessage() const {
        return SetupStateProgressMessage::Type(m_d->progressMessage);
    }

    // "state" and "progressMessage" when present, by exact name; another text gives NotSet.
    void readJson(const iface::JsonReaderAttribute& object);
    // "state" then "progressMessage"; a value without a name as "".
    void writeJson(JsonWriter& object) const;

    static SetupStateType::Type stateFromString(const QString& name, SetupStateType::Type fallback);
    static SetupStateProgressMessage::Type progressMessageFromString(const QString& name,
                                                                     SetupStateProgressMessage::Type fallback);
    static QString stateToString(int state);
    static QString progressMessageToString(int progressMessage);

    bool operator==(const SetupState& other) const;
    bool operator!=(const SetupState& other) const { return !(*this == other); }
};

}  // namespace pav

Q_DECLARE_METATYPE(pav::SetupState)

#endif
