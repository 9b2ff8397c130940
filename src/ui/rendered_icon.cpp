#include "ui/rendered_icon.h"

#include <QDir>
#include <QFileInfo>
#include <QSize>

namespace ui {

QIcon RenderedIcon(const QString& name) {
    // Each file is named by its size, so no image is read before it is drawn.
    const QDir folder(QStringLiteral(":/icons/") + name);
    QIcon icon;
    for (const QString& file : folder.entryList(QDir::Files)) {
        const int size = QFileInfo(file).baseName().toInt();
        icon.addFile(folder.filePath(file), QSize(size, size));
    }
    return icon;
}

}  // namespace ui
