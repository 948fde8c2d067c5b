// Volumes menu and folder chooser for the SD card directory.
#include "gui/SdCardDirectorySelector.h"

#include "app/DiskUtil.h"

#include <QFileDialog>
#include <QMenu>

namespace qel::vkpr::gui {

SdCardDirectorySelector::SdCardDirectorySelector(QWidget *parent) : QPushButton(parent)
{
    setMenu(new QMenu(this));
    // The menu is rebuilt each time it opens, so volumes mounted or removed since the last opening
    // show correctly.
    connect(menu(), &QMenu::aboutToShow, this, &SdCardDirectorySelector::rebuildMenu);
}

void SdCardDirectorySelector::setCurrent(const QString &path)
{
    current = path;
    setToolTip(path);
}

void SdCardDirectorySelector::rebuildMenu()
{
    QMenu *m = menu();
    m->clear();
    // Every entry ends here: the path becomes the current one (and the tool tip) and `selected` is
    // emitted.
    const auto choose = [this](const QString &path) {
        setCurrent(path);
        emit selected(QDir(path));
    };
    if (!current.isEmpty())
        m->addAction(current, this, [choose, path = current] { choose(path); });
    for (const QFileInfo &drive : etc::driveList()) {
        const QString path = drive.absoluteFilePath();
        // The current directory is already the first entry, so it is not listed a second time
        // among the volumes.
        if (path == current)
            continue;
        const QString label = etc::volumeLabel(path);
        // A volume with a label shows it in parentheses after its path; a volume without one shows
        // the bare path.
        m->addAction(label.isEmpty() ? path : QStringLiteral("%1 (%2)").arg(path, label), this,
                     [choose, path] { choose(path); });
    }
    m->addSeparator();
    m->addAction(tr("Other Folder..."), this, [this, choose] {
        // The folder chooser starts at the current directory; Cancel returns an empty path and
        // leaves everything unchanged.
        const QString path = QFileDialog::getExistingDirectory(this, tr("SD Card Directory"), current);
        if (!path.isEmpty())
            choose(path);
    });
}

}
