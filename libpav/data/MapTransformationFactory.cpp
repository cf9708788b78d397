#include "pav/MapTransformationFactory.h"

#include "iface/ComputedMap.h"
#include "pav/ContactManager.h"

namespace pav {
namespace {

class UriToContactMap : public iface::ComputedMap<QString, Contact> {
public:
    explicit UriToContactMap(QSharedPointer<ContactManager> contacts) : m_contacts(std::move(contacts)) {}
    Contact value(const QString& uri) override { return m_contacts->contact(uri); }

private:
    QSharedPointer<ContactManager> m_contacts;
};

}  // namespace

iface::ObservableMap<QString, Contact> MapTransformationFactory::uriToContactMap(
    QSharedPointer<ContactManager> contacts) {
    return iface::ObservableMap<QString, Contact>(new UriToContactMap(std::move(contacts)), QStringLiteral(""));
}

}  // namespace pav
