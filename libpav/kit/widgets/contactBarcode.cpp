#include "pavui/contactBarcode.h"

#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"

#include <QtCore/QRandomGenerator>

namespace pavui {

namespace {

const QString st_prefix = QStringLiteral("pav:");
const int st_groupLength = 8;

bool isHexGroup(const QString& text) {
    if (text.size() != st_groupLength) return false;
    for (const QChar c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

}  // namespace

QString newContactBarcodeHash() {
    QString hash;
    for (int pair = 0; pair < 4; ++pair)
        hash += QString::number(QRandomGenerator::system()->bounded(240) + 16, 16).rightJustified(2, '0');
    return hash;
}

QString contactBarcodeText(const QString& pin, const QString& hash) {
    const QString lowerPin = pin.toLower();
    return st_prefix + lowerPin + hash.toLower() + lowerPin;
}

std::optional<ContactBarcode> parseContactBarcode(const QString& text) {
    if (text.size() != st_prefix.size() + 3 * st_groupLength || !text.startsWith(st_prefix)) return std::nullopt;
    const QString first = text.mid(st_prefix.size(), st_groupLength);
    const QString hash = text.mid(st_prefix.size() + st_groupLength, st_groupLength);
    const QString last = text.mid(st_prefix.size() + 2 * st_groupLength);
    if (!isHexGroup(first) || !isHexGroup(hash) || !isHexGroup(last)) return std::nullopt;
    if (first.compare(last, Qt::CaseInsensitive) != 0) return std::nullopt;
    return ContactBarcode{last.toLower(), hash.toLower()};
}

QString contactBarcodeGreeting(const ContactBarcode& code, const QString& ownName) {
    return st_prefix + code.hash + code.pin + ownName;
}

void sendBarcodeScreenState(pav::PAVServices& services, const QString& hash, bool visible) {
    services.globalsManager()->sendBarcodeScreenState(hash, visible);
}

}  // namespace pavui
