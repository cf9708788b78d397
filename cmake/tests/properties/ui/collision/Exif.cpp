// A setter of the same name on a type of the page's own: no widget's.
void straighten(QString const& path) {
    Exif exif = Exif::fromFile(path);
    exif.setBend(0);
}
