// The card's lists, read from its catalogue.
#include "gui/CardAudioTreeView.h"

#include "app/Settings.h"
#include "audio/CardAudioControlFile.h"
#include "audio/ResamplingQuality.h"
#include "comm/WaveFileCopyToSdCommand.h"
#include "file/FileResult.h"
#include "gui/MessageDialog.h"

#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QStorageInfo>

namespace qel::vkpr::gui {

namespace {
constexpr int FileNameRole = Qt::UserRole + 1;
constexpr qint64 MegaByte = 1000 * 1000;

QDir cardFolder()
{
    return file::CardAudioControlFile::cardFolder(etc::Settings::instance()->sdCardDirectory);
}
}

CardAudioTreeView::CardAudioTreeView(QWidget *parent) : AudioTreeView(parent)
{
    setPlayOnly(false);
}

void CardAudioTreeView::setPlayOnly(bool only)
{
    playOnly = only;
    setAcceptDrops(only);
}

void CardAudioTreeView::reload()
{
    items.clear();
    items.setHorizontalHeaderLabels({tr("Name"), tr("Length"), tr("File")});
    emit requireAudioSizeReset();
    const QString sd = etc::Settings::instance()->sdCardDirectory;
    file::CardAudioControlFile catalogue{cardFolder()};
    if (sd.isEmpty() || catalogue.load() != file::FileResult::Success) {
        emit cardLoadFailed();
        return;
    }
    for (const file::CardAudioControlFile::Entry &e : catalogue.entries()) {
        if (e.isPlayOnly() != playOnly)
            continue;
        auto *name = new QStandardItem(e.displayName.trimmed());
        name->setData(e.fileName(), FileNameRole);
        name->setDragEnabled(true);
        auto *length = new QStandardItem(QStringLiteral("%1:%2").arg(e.seconds / 60).arg(e.seconds % 60, 2, 10, QLatin1Char('0')));
        auto *fileName = new QStandardItem(e.fileName());
        for (QStandardItem *item : {length, fileName})
            item->setDragEnabled(false);
        items.appendRow({name, length, fileName});
    }
    emit cardLoadSucceeded();
    const QStorageInfo storage(sd);
    if (storage.isValid()) {
        emit notifyAudioSizeTotal(int(storage.bytesTotal() / MegaByte));
        emit notifyAudioSizeCurrent(int((storage.bytesTotal() - storage.bytesFree()) / MegaByte));
    }
}

void CardAudioTreeView::startDrag(Qt::DropActions)
{
    const QStringList names = selectedFileNames();
    if (names.isEmpty())
        return;
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(CardEntryMime),
                  (QStringLiteral("%1\n").arg(playOnly ? 1 : 0) + names.join(QLatin1Char('\n'))).toUtf8());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    emit dragStarted();
    drag->exec(Qt::CopyAction);
    emit dragEnded();
}

bool CardAudioTreeView::accepts(const QMimeData *mime) const
{
    if (!playOnly || !mime || !mime->hasUrls())
        return false;
    for (const QString &path : localFiles(mime)) {
        if (QFileInfo(path).suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void CardAudioTreeView::dropEvent(QDropEvent *event)
{
    if (!accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    importFiles(localFiles(event->mimeData()));
}

void CardAudioTreeView::importFiles(const QStringList &paths)
{
    if (!playOnly)
        return;
    const auto quality = etc::Settings::instance()->resamplingHighQuality ? audio::ResamplingQuality::High
                                                                           : audio::ResamplingQuality::Standard;
    for (const QString &path : paths) {
        if (QFileInfo(path).suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) != 0)
            continue;
        auto *command = new comm::WaveFileCopyToSdCommand(path, cardFolder());
        command->setResamplingQuality(quality);
        queue(command, tr("Importing \"%1\"").arg(QFileInfo(path).fileName()));
    }
}

QStringList CardAudioTreeView::selectedFileNames() const
{
    QStringList names;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        names << index.data(FileNameRole).toString();
    return names;
}

void CardAudioTreeView::keyPressEvent(QKeyEvent *event)
{
    if (playOnly && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        deleteSelected();
        return;
    }
    AudioTreeView::keyPressEvent(event);
}

void CardAudioTreeView::deleteSelected()
{
    if (!playOnly)
        return;
    QList<int> rows;
    QStringList names;
    for (const QModelIndex &index : selectionModel()->selectedRows()) {
        rows << index.row();
        names << index.data().toString();
    }
    if (rows.isEmpty() || !MessageDialog::confirmDeleteCardAudio(names))
        return;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    file::CardAudioControlFile catalogue{cardFolder()};
    if (catalogue.load() != file::FileResult::Success) {
        MessageDialog::request(MessageDialog::FileReadError);
        return;
    }
    // Last first, so that the numbers of the others stay put.
    bool failed = false;
    for (int row : rows)
        failed = !catalogue.deletePlayOnlyAndSave(row) || failed;
    if (failed)
        MessageDialog::request(MessageDialog::FileWriteError);
    emit allReloadRequired();
}

}
