/*
 * Turns the one snapshot chosen on the page into files through two actions, Export to Folder and
 * Save as Package. Each action asks the `selected` callback for the record, asks the user where to
 * write, then hands the Vault and the record to a SnapshotFiles writer. The Vault is fetched
 * through `vault()` at each use rather than kept. A failure opens a message box, and a success
 * emits one outcomeReported sentence naming the snapshot's local time. Both actions start
 * disabled: the page calls setEnabled as its selection changes and retranslate when the language
 * changes.
 */
#include "gui/SnapshotExporter.h"

#include "app/Settings.h"
#include "file/PackageFile.h"
#include "file/SnapshotFiles.h"
#include "file/Vault.h"
#include "gui/MessageDialog.h"
#include "gui/PackageEditPage.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QWidget>

#include <memory>

namespace qel::vkpr::gui {

// Parented to the page, so the exporter and its actions are destroyed with it.
SnapshotExporter::SnapshotExporter(QWidget *page, std::function<file::Vault &()> vault, Selection selected)
    : QObject(page), page(page), vault(std::move(vault)), selected(std::move(selected)),
      toFolder(new QAction(this)), toPackage(new QAction(this))
{
    toFolder->setObjectName(QStringLiteral("exportSnapshotAction"));
    toPackage->setObjectName(QStringLiteral("packageSnapshotAction"));
    connect(toFolder, &QAction::triggered, this, &SnapshotExporter::exportToFolder);
    connect(toPackage, &QAction::triggered, this, &SnapshotExporter::saveAsPackage);
    retranslate();
    // Disabled until the page reports a single selected snapshot.
    setEnabled(false);
}

void SnapshotExporter::setEnabled(bool enabled)
{
    toFolder->setEnabled(enabled);
    toPackage->setEnabled(enabled);
}

void SnapshotExporter::retranslate()
{
    toFolder->setText(tr("Export to Folder…"));
    toFolder->setToolTip(tr("Write every area of the selected snapshot as a user data file into a folder"));
    toPackage->setText(tr("Save as Package…"));
    toPackage->setToolTip(tr("Write the selected snapshot as one package for its model"));
}

void SnapshotExporter::exportToFolder()
{
    file::SnapshotRecord record;
    // No single snapshot selected: nothing happens.
    if (!selected(&record))
        return;
    // The folder chooser starts at the main data directory; Cancel returns an empty path and stops
    // here.
    const QString dir = QFileDialog::getExistingDirectory(page, tr("Export Snapshot"), etc::Settings::instance()->mainDataDirectory);
    if (dir.isEmpty())
        return;
    QStringList written;
    QString error;
    if (!file::SnapshotFiles::writeAll(vault(), record, QDir(dir), &written, &error)) {
        // %n is the count of files written before the failure, and those files stay in the folder.
        MessageDialog::showText(tr("Exporting the snapshot stopped after %n file(s): %1", nullptr, written.size()).arg(error));
        return;
    }
    emit outcomeReported(tr("Exported the snapshot of %1 into %2 (%n file(s)).", nullptr, written.size())
                             .arg(QLocale().toString(record.time.toLocalTime(), QLocale::ShortFormat), QDir::toNativeSeparators(dir)));
}

void SnapshotExporter::saveAsPackage()
{
    file::SnapshotRecord record;
    if (!selected(&record))
        return;
    // The unique_ptr deletes the dialog on every return path.
    const std::unique_ptr<QFileDialog> dialog(PackageEditPage::createSaveDialog(page, etc::Settings::instance()->mainDataDirectory));
    // A package is never written over another file; the writer says so instead of a replace question.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // Cancel, or an accept without a file, stops here.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    const QString path = dialog->selectedFiles().first();
    QString error;
    if (!file::SnapshotFiles::writePackage(vault(), record, path, &error)) {
        MessageDialog::showText(error);
        return;
    }
    emit outcomeReported(tr("Saved the snapshot of %1 as %2.")
                             .arg(QLocale().toString(record.time.toLocalTime(), QLocale::ShortFormat), QFileInfo(path).fileName()));
}

}
