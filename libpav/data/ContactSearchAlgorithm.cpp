#include "pav/ContactSearchAlgorithm.h"

#include "iface/ui/EmoticonSource.h"

namespace pav {
namespace {

QString prv_nameOf(const Contact& contact) { return contact.name(); }

QStringList prv_applicationEmoticons() { return iface::ui::loadEmoticonTexts(); }

}  // namespace

ContactSearchAlgorithm::ContactSearchAlgorithm() : ContactSearchAlgorithm(&prv_applicationEmoticons) {}

ContactSearchAlgorithm::ContactSearchAlgorithm(EmoticonSource emoticons)
    : iface::TextSearchAlgorithm<Contact>(&prv_nameOf, std::move(emoticons)) {}

}  // namespace pav

namespace pavui {

std::size_t contactHash(const pav::Contact& contact) { return ::hash_value(contact.uri()); }

}  // namespace pavui
