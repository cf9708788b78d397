#include "pav/GroupGlobalVarsJsonAdapter.h"

#include <QtCore/QVariantMap>

namespace pav {

namespace {

using Reader = QVariant (*)(const iface::JsonReaderNode& value, const QVariant& current);

template <class T>
T member(const iface::JsonReaderNode& value, const char* name, T start) {
    iface::JsonReaderAttribute(value, name).read(start);
    return start;
}

QVariant selfUri(const iface::JsonReaderNode& value, const QVariant& current) {
    return member(value, "uri", current.toString());
}

template <const char* Name>
QVariant count(const iface::JsonReaderNode& value, const QVariant& current) {
    return member(value, Name, current.toInt());
}

QVariant unseenUpdates(const iface::JsonReaderNode& value, const QVariant& current) {
    QVariantMap map = current.toMap();
    for (const char* flag : {"chats", "pictures", "lists", "events", "members", "invites"})
        map.insert(QString::fromLatin1(flag), member(value, flag, false));
    for (const char* number : {"updates", "inviteCount"})
        map.insert(QString::fromLatin1(number), member(value, number, 0));
    return map;
}

QVariant serviceReady(const iface::JsonReaderNode& value, const QVariant& current) {
    // The flag travels in the member "uri".
    return member(value, "uri", current.toBool());
}

constexpr char st_memberCount[] = "memberCount";
constexpr char st_groupCount[] = "groupCount";
constexpr char st_sizeInKiloBytes[] = "sizeInKiloBytes";

struct Variable {
    const char* name;
    Reader read;
};

const Variable st_variables[] = {
    {"selfUri", &selfUri},
    {"maxGroupMembersPerGroup", &count<st_memberCount>},
    {"maxGroupsAllowed", &count<st_groupCount>},
    {"maxPictureShareSize", &count<st_sizeInKiloBytes>},
    {"unseenUpdates", &unseenUpdates},
    {"serviceReady", &serviceReady},
};

}  // namespace

GlobalVar GroupGlobalVarsJsonAdapter::fromJson(const iface::JsonReaderAttribute& element, const GlobalVar& base) const {
    GlobalVar record = base;
    const iface::JsonReaderNode object = element.toNode();
    QString name = record.name;
    iface::JsonReaderAttribute(object, "name").read(name);
    record.name = name;
    const iface::JsonReaderAttribute valueMember(object, "value");
    const iface::JsonReaderNode value = valueMember.toNode();
    if (!value.found() || valueMember.isArray()) return record;
    for (const Variable& variable : st_variables)
        if (name == QLatin1String(variable.name)) record.value = variable.read(value, record.value);
    return record;
}

void GroupGlobalVarsJsonAdapter::toJson(const GlobalVar& record, const Writer& writer) const {
    writer->addAttribute(QStringLiteral("name"), record.name);
    writer->addAttribute(QStringLiteral("value"),
                         record.value.type() == QVariant::Map ? QString() : record.value.toString());
}

QString GroupGlobalVarsJsonAdapter::keyFromJson(const iface::JsonReaderAttribute& element) const {
    QString key;
    const iface::JsonReaderNode object = element.toNode();
    iface::JsonReaderAttribute(object, "name").read(key);
    return key;
}

void GroupGlobalVarsJsonAdapter::writeKey(const QString& key, const Writer& object) const {
    object->addAttribute(QStringLiteral("name"), key);
}

}  // namespace pav
