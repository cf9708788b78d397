#include "pav/GlobalVarsJsonAdapter.h"

#include "pav/ChannelOwnerProfile.h"
#include "pav/MetaType.h"
#include "pav/SetupState.h"

#include <cstring>

namespace pav {

namespace {

using Node = iface::JsonReaderNode;
using Attribute = iface::JsonReaderAttribute;

// A global's value from its member "value", over the value the entry held.
using ValueReader = QVariant (*)(const GlobalVarsJsonAdapter& adapter, const Attribute& value, const QVariant& base);
// The global's member "value" into the element object.
using ValueWriter = void (*)(const QVariant& value, JsonWriter& object);

const QString st_value = QStringLiteral("value");

// The member of the object that "value" holds.
template <class T>
T objectMember(const Attribute& value, const char* name, T out) {
    const Node object = value.toNode();
    Attribute(object, name).read(out);
    return out;
}

QVariant readProfile(const GlobalVarsJsonAdapter& adapter, const Attribute& value, const QVariant& base) {
    Contact contact = base.value<Contact>();
    if (contact.isPlaceholder()) contact.setUri(QStringLiteral("pavpim://user/id/0"));
    return variantOf(adapter.contactAdapter().fromJson(value, contact));
}
void writeProfile(const QVariant& value, JsonWriter& object) {
    if (const QSharedPointer<JsonWriter> child = object.addChild(st_value, JsonWriter::Object))
        toJson(value.value<Contact>(), child);
}

QVariant readOwnerProfile(const GlobalVarsJsonAdapter&, const Attribute& value, const QVariant& base) {
    ChannelOwnerProfile profile = base.value<ChannelOwnerProfile>();
    fromJson(profile, value);
    return variantOf(profile);
}
void writeOwnerProfile(const QVariant& value, JsonWriter& object) {
    if (const QSharedPointer<JsonWriter> child = object.addChild(st_value, JsonWriter::Object))
        toJson(value.value<ChannelOwnerProfile>(), child);
}

// A number, a text or a flag in "value" over the value held.
template <class T>
QVariant readScalar(const GlobalVarsJsonAdapter&, const Attribute& value, const QVariant& base) {
    T scalar = base.value<T>();
    value.read(scalar);
    return scalar;
}
template <class T>
void writeScalar(const QVariant& value, JsonWriter& object) {
    object.addAttribute(st_value, value.value<T>());
}

// A missing or non-numeric "id" keeps the id held.
QVariant readId(const GlobalVarsJsonAdapter&, const Attribute& value, const QVariant& base) {
    return objectMember(value, "id", base.toInt());
}
void writeId(const QVariant& value, JsonWriter& object) {
    if (const QSharedPointer<JsonWriter> child = object.addChild(st_value, JsonWriter::Object))
        child->addAttribute(QStringLiteral("id"), value.toInt());
}

QVariant readSetupState(const GlobalVarsJsonAdapter&, const Attribute& value, const QVariant& base) {
    SetupState state = base.value<SetupState>();
    state.readJson(value);
    return variantOf(state);
}
void writeSetupState(const QVariant& value, JsonWriter& object) {
    if (const QSharedPointer<JsonWriter> child = object.addChild(st_value, JsonWriter::Object))
        value.value<SetupState>().writeJson(*child);
}

// The previous text is not kept: a "value" without "credentials" empties it.
QVariant readCredentials(const GlobalVarsJsonAdapter&, const Attribute& value, const QVariant&) {
    return objectMember(value, "credentials", QString());
}
void writeCredentials(const QVariant& value, JsonWriter& object) {
    if (const QSharedPointer<JsonWriter> child = object.addChild(st_value, JsonWriter::Object))
        child->addAttribute(QStringLiteral("credentials"), value.toString());
}

const struct Row {
    const char* name;
    ValueReader read;
    ValueWriter write;
} st_rows[] = {
    {"profile", readProfile, writeProfile},
    {"channelOwnerProfile", readOwnerProfile, writeOwnerProfile},
    {"defaultCategory", readScalar<int>, writeScalar<int>},
    {"statusMessageId", readId, writeId},
    {"localPin", readScalar<QString>, writeScalar<QString>},
    {"keepChatHistory", readScalar<bool>, writeScalar<bool>},
    {"hasNewMessage", readScalar<bool>, writeScalar<bool>},
    {"hasNewUpdate", readScalar<bool>, writeScalar<bool>},
    {"hasNewInvite", readScalar<bool>, writeScalar<bool>},
    {"hasNewChannelUpdate", readScalar<bool>, writeScalar<bool>},
    {"setupState", readSetupState, writeSetupState},
    {"wmidState", readCredentials, writeCredentials},
    {"nowPlayingMessageEnabled", readScalar<bool>, writeScalar<bool>},
};

const Row* rowOf(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    for (const Row& row : st_rows)
        if (std::strcmp(row.name, utf8.constData()) == 0) return &row;
    return nullptr;
}

}  // namespace

GlobalVarsJsonAdapter::GlobalVarsJsonAdapter()
    : m_contacts(StructJsonAdapter<Contact, QString>::create(QStringLiteral("uri"))) {}

GlobalVar GlobalVarsJsonAdapter::fromJson(const iface::JsonReaderAttribute& element, const GlobalVar& base) const {
    GlobalVar record = base;
    const Node object = element.toNode();
    Attribute(object, "name").read(record.name);
    if (const Row* row = rowOf(record.name)) record.value = row->read(*this, Attribute(object, "value"), base.value);
    return record;
}

void GlobalVarsJsonAdapter::toJson(const GlobalVar& record, const Writer& array) const {
    const QSharedPointer<JsonWriter> object = array->addChild(QString(), JsonWriter::Object);
    if (!object) return;
    object->addAttribute(QStringLiteral("name"), record.name);
    if (const Row* row = rowOf(record.name)) row->write(record.value, *object);
}

QString GlobalVarsJsonAdapter::keyFromJson(const iface::JsonReaderAttribute& element) const {
    return objectMember(element, "name", QString());
}

void GlobalVarsJsonAdapter::writeKey(const QString& key, const Writer& object) const {
    object->addAttribute(QStringLiteral("name"), key);
}

}  // namespace pav
