// The system file picker. A recording fake: open() records the picker and answers on the next
// turn with the scripted result (setNextResult / setNextCancel; cancel when none), then
// pickerClosed().
#ifndef WM_RILLWORK_PICKERS_FILEPICKER_H
#define WM_RILLWORK_PICKERS_FILEPICKER_H

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace wm::rillwork::pickers {

class FileType : public QObject {
    Q_OBJECT
public:
    enum Type { Picture = 1, Document = 2, Music = 4, Video = 8, Other = 16, All = 31 };
    Q_ENUM(Type)
};

class FilePickerMode : public QObject {
    Q_OBJECT
public:
    enum Type { Picker = 0, Saver = 1 };
    Q_ENUM(Type)
};

class FilePicker : public QObject {
    Q_OBJECT
    Q_PROPERTY(int type READ type WRITE setType)
    Q_PROPERTY(int defaultType READ defaultType WRITE setDefaultType)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(int mode READ mode WRITE setMode)
    Q_PROPERTY(bool allowOverwrite READ allowOverwrite WRITE setAllowOverwrite)
    Q_PROPERTY(QStringList directories READ directories WRITE setDirectories)
    Q_PROPERTY(QStringList defaultSaveFileNames READ defaultSaveFileNames WRITE setDefaultSaveFileNames)
    Q_PROPERTY(QStringList filter READ filter WRITE setFilter)
    Q_PROPERTY(bool imageCropEnabled READ imageCropEnabled WRITE setImageCropEnabled)
public:
    explicit FilePicker(QObject* parent = nullptr) : QObject(parent) {}

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    int defaultType() const { return m_defaultType; }
    void setDefaultType(int type) { m_defaultType = type; }
    QString title() const { return m_title; }
    void setTitle(QString const& title) { m_title = title; }
    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    bool allowOverwrite() const { return m_allowOverwrite; }
    void setAllowOverwrite(bool allow) { m_allowOverwrite = allow; }
    QStringList directories() const { return m_directories; }
    void setDirectories(QStringList const& directories) { m_directories = directories; }
    QStringList defaultSaveFileNames() const { return m_saveNames; }
    void setDefaultSaveFileNames(QStringList const& names) { m_saveNames = names; }
    QStringList filter() const { return m_filter; }
    void setFilter(QStringList const& filter) { m_filter = filter; }
    bool imageCropEnabled() const { return m_crop; }
    void setImageCropEnabled(bool enabled) { m_crop = enabled; }

    // Test hooks: what the next open() answers; the last picker opened.
    static void setNextResult(QStringList const& paths);
    static void setNextCancel();
    static FilePicker* lastOpened();
    static int openCount();

public slots:
    void open();
    // Closes without an answer: pickerClosed() only.
    void close();

signals:
    void fileSelected(const QStringList& selectedFiles);
    void canceled();
    void pickerClosed();

private:
    int m_type = FileType::Other;
    int m_defaultType = FileType::Other;
    QString m_title;
    int m_mode = FilePickerMode::Picker;
    bool m_allowOverwrite = false;
    QStringList m_directories;
    QStringList m_saveNames;
    QStringList m_filter;
    bool m_crop = false;
    bool m_open = false;
    int m_run = 0;
};

}  // namespace wm::rillwork::pickers

#endif
