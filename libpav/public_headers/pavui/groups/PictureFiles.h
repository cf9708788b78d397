// Where a group picture's file goes when the user saves or shares it: the file to take (full size,
// else the thumbnail), the name made from the caption, the group's folder below the shared photos
// folder or the media card's, and the copy itself.
#ifndef PAVUI_PICTUREFILES_H
#define PAVUI_PICTUREFILES_H

#include "pav/GroupPicture.h"

#include <QtCore/QString>

namespace pavui {

class PictureFiles {
public:
    static const int st_nameLength = 16;

    // The full-size file when it is on the phone, else the thumbnail.
    static QString pictureFile(const pav::GroupPicture& picture);
    // The caption with \ | / : < > * ? " made "_", cut to 16 characters; empty for an empty caption.
    static QString nameFromCaption(const QString& caption);
    // The name from the caption, or from the picture's time when the caption gives none.
    static QString fileName(const pav::GroupPicture& picture);
    // The group's name with the same characters made "_"; a name of dots only has them made "_".
    static QString groupFolderName(const QString& groupName);
    // From the last "." of the file name on; the whole file name when it has none.
    static QString extension(const QString& path);
    // "<accounts root>shared/photos/WintermossPav/<group>" or, with the media card mounted,
    // "<accounts root>removable/sdcard/photos/WintermossPav/<group>".
    static QString saveFolder(const QString& groupName, bool* onMediaCard = nullptr);
    // Copies the picture's file into the group's folder under a name not taken yet ("name_2.jpg"
    // after "name.jpg"); the path written, or empty when nothing could be written.
    static QString save(const pav::GroupPicture& picture, const QString& groupName, bool* onMediaCard = nullptr);
    // The application's own folder below the temporary folder, made when missing.
    static QString shareFolder();
};

}  // namespace pavui

#endif
