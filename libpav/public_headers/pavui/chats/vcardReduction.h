// Making a vCard (raw bytes, CRLF lines) fit a size limit before it goes out as a contact card: the
// first inline photo shrunk, dropped, or its encoding name shortened. Plain byte searches, exact case;
// each returns the input unchanged when it cannot do its work. UI thread only.
#ifndef PAVUI_VCARDREDUCTION_H
#define PAVUI_VCARDREDUCTION_H

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace pavui {

// Without the line from the first CRLF "PHOTO;" up to the next CR.
QByteArray vcardWithoutPhoto(const QByteArray& vcard);
// The first "ENCODING=BASE64" written "ENCODING=B".
QByteArray vcardWithShortPhotoEncoding(const QByteArray& vcard);
// The photo of the first "ENCODING=BASE64" (else "ENCODING=B") line re-encoded smaller, so that the
// card is at most maxBytes long; a GIF photo comes back as PNG. The work files live in the transfer
// folder of the last segment of transferId and are gone on every way out.
QByteArray vcardWithPhotoWithin(const QByteArray& vcard, int maxBytes, const QString& transferId);

}  // namespace pavui

#endif
