#pragma once

#include <QPixmap>
#include <QString>

#include <optional>

// A picture shipped with the program (the application's resources), loaded on first use and then kept.
// A picture that cannot be loaded gives null, and the next request tries the file again.
// GUI thread only.
class ResourcePicture
{
public:
    explicit ResourcePicture(QString fileName);

    // The picture, or null when it cannot be loaded.
    const QPixmap *picture();

    const QString &fileName() const { return m_fileName; }

    // Where the pictures are looked up: the resource root, ":/".
    static QString resourceFolder();

private:
    QString m_fileName;
    std::optional<QPixmap> m_cached;
};
