// "Browse..." next to a folder path editor: picks a folder starting from the editor's path.
#include "gui/DirectoryBrowseButton.h"

#include <QFileDialog>

namespace qel::vkpr::gui {

DirectoryBrowseButton::DirectoryBrowseButton(QWidget *parent)
    : QToolButton(parent)
{
    connect(this, &QToolButton::clicked, this, &DirectoryBrowseButton::browse);
}

void DirectoryBrowseButton::setDefaultPath(const QString &path)
{
    startPath = path;
}

void DirectoryBrowseButton::browse()
{
    const QString path = QFileDialog::getExistingDirectory(window(), toolTip(), startPath);
    if (!path.isEmpty())
        emit gotDirectoryPath(path);
}

}
