// The camera, barcode detector and QR code view for the documents that show them; once per process.
#ifndef PAVUI_REGISTERMULTIMEDIATYPES_H
#define PAVUI_REGISTERMULTIMEDIATYPES_H

namespace pavui {

void registerMultimediaTypes();

}  // namespace pavui

#endif
