// Contact barcodes: "pav:" + PIN + hash + PIN in lower-case hexadecimal, the fresh hash each
// barcode shows, the greeting that answers a scanned one, and the core's note of the hash on screen.
// The hash is a one-time secret of the screen: never log it.
#ifndef PAVUI_CONTACTBARCODE_H
#define PAVUI_CONTACTBARCODE_H

#include <QtCore/QString>

#include <optional>

namespace pav {
class PAVServices;
}

namespace pavui {

struct ContactBarcode {
    QString pin;
    QString hash;
};

// Four pairs of hexadecimal digits, each from 10 to ff, from the system's secure generator.
QString newContactBarcodeHash();
// The barcode text; both parts lower-cased.
QString contactBarcodeText(const QString& pin, const QString& hash);
// The PIN and hash (lower case) of exactly "pav:" + PIN + hash + PIN, both PINs equal ignoring
// case; nothing for any other text.
std::optional<ContactBarcode> parseContactBarcode(const QString& text);
// The greeting of the invitation a scan sends: "pav:" + hash + PIN + the sender's name.
QString contactBarcodeGreeting(const ContactBarcode& code, const QString& ownName);
// Tells the core which hash is on screen ("Visible") or that it went ("Closed").
void sendBarcodeScreenState(pav::PAVServices& services, const QString& hash, bool visible);

}  // namespace pavui

#endif
