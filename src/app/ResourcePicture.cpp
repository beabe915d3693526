#include "app/ResourcePicture.h"

#include <mutex>

// The resources live in a static library; without an explicit reference the linker would drop them.
// Q_INIT_RESOURCE must be used outside any namespace.
static void initProgramResources()
{
    Q_INIT_RESOURCE(resources);
}

ResourcePicture::ResourcePicture(QString fileName) : m_fileName(std::move(fileName))
{
    static std::once_flag once;
    std::call_once(once, initProgramResources);
}

QString ResourcePicture::resourceFolder()
{
    return QStringLiteral(":/");
}

const QPixmap *ResourcePicture::picture()
{
    if (!m_cached) {
        QPixmap loaded(resourceFolder() + m_fileName);
        if (loaded.isNull())
            return nullptr;
        m_cached = std::move(loaded);
    }
    return &*m_cached;
}
