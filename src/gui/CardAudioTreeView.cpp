// The card's lists, read from its catalogue.
#include "gui/CardAudioTreeView.h"

#include "app/Settings.h"
#include "audio/CardStore.h"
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
// The card file name is stored on the Name column. Rows whose name is unreadable leave it unset,
// so both dragging and deleting pass over them.
constexpr int FileNameRole = Qt::UserRole + 1;
// Decimal megabytes: a card of 32,000,000,000 bytes is reported as 32000.
constexpr qint64 MegaByte = 1000 * 1000;

// The folder is worked out from the current setting on every call, so a changed card directory
// applies from the next use.
QDir cardFolder()
{
    return file::CardAudioControlFile::cardFolder(etc::Settings::instance()->sdCardDirectory);
}
}

// The list starts as the Rec/Play side, which refuses drops.
CardAudioTreeView::CardAudioTreeView(QWidget *parent) : AudioTreeView(parent)
{
    setPlayOnly(false);
}

// Besides drops, accepts(), the Delete key and deleteSelected all check this flag, so only the
// Play-Only list imports or removes files.
void CardAudioTreeView::setPlayOnly(bool only)
{
    playOnly = only;
    setAcceptDrops(only);
}

void CardAudioTreeView::reload()
{
    // The model is cleared and the size reset is signalled before loading, so a failed load leaves
    // an empty list and no stale size figures.
    items.clear();
    items.setHorizontalHeaderLabels({tr("Name"), tr("Length"), tr("File")});
    emit requireAudioSizeReset();
    const QString sd = etc::Settings::instance()->sdCardDirectory;
    audio::CardStore card{cardFolder()};
    // An empty card directory setting fails straight away, whatever the folder resolves to.
    if (sd.isEmpty() || card.load() != file::FileResult::Success) {
        emit cardLoadFailed();
        return;
    }
    for (const file::CardAudioControlFile::Entry &e : card.entries()) {
        // Each list shows only its own half of the catalogue.
        if (e.isPlayOnly() != playOnly)
            continue;
        // A name from the card that is no plain file name is listed, but can be neither dragged nor deleted.
        const bool readable = audio::CardStore::isReadable(e);
        auto *name = new QStandardItem(e.displayName.trimmed());
        if (readable)
            name->setData(e.fileName(), FileNameRole);
        name->setDragEnabled(readable);
        // Minutes and zero-padded seconds: 125 seconds shows as "2:05".
        auto *length = new QStandardItem(QStringLiteral("%1:%2").arg(e.seconds / 60).arg(e.seconds % 60, 2, 10, QLatin1Char('0')));
        auto *fileName = new QStandardItem(readable ? e.fileName() : tr("(unreadable name)"));
        // Only the Name cell starts a drag.
        for (QStandardItem *item : {length, fileName})
            item->setDragEnabled(false);
        items.appendRow({name, length, fileName});
    }
    emit cardLoadSucceeded();
    // The sizes come from the file system holding the card directory, not from the catalogue. An
    // invalid storage sends no size signals.
    const QStorageInfo storage(sd);
    if (storage.isValid()) {
        emit notifyAudioSizeTotal(int(storage.bytesTotal() / MegaByte));
        emit notifyAudioSizeCurrent(int((storage.bytesTotal() - storage.bytesFree()) / MegaByte));
    }
}

// Qt's offered actions are ignored and the drag is always a copy. The payload's first line is 1 or
// 0 for the list kind, then one file name per line in UTF-8; for example, two Play-Only files
// a.wav and b.wav give "1\na.wav\nb.wav". Rows without a file name are skipped, and if none
// remain, no drag starts.
void CardAudioTreeView::startDrag(Qt::DropActions)
{
    QStringList names;
    for (const QModelIndex &index : selectionModel()->selectedRows()) {
        const QString name = index.data(FileNameRole).toString();
        if (!name.isEmpty())
            names << name;
    }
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

// One local .wav file is enough, and the suffix check ignores case, so "TAKE.WAV" counts. Other
// files in the same drop are skipped in dropEvent.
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
    // The resampling quality is read once for the whole drop, and each WAV gets its own command
    // and a title naming the file.
    const auto quality = etc::Settings::instance()->resamplingHighQuality ? audio::ResamplingQuality::High
                                                                           : audio::ResamplingQuality::Standard;
    for (const QString &path : localFiles(event->mimeData())) {
        if (QFileInfo(path).suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) != 0)
            continue;
        auto *command = new comm::WaveFileCopyToSdCommand(path, cardFolder());
        command->setResamplingQuality(quality);
        queue(command, tr("Importing \"") + QFileInfo(path).fileName() + QLatin1Char('"'));
    }
}

void CardAudioTreeView::keyPressEvent(QKeyEvent *event)
{
    // Delete and Backspace remove entries only on the Play-Only list; everywhere else the base
    // class handles the key.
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
    // By the file each row names: the catalogue may have changed since the list was read.
    QStringList names;
    for (const QModelIndex &index : selectionModel()->selectedRows()) {
        const QString name = index.data(FileNameRole).toString();
        if (!name.isEmpty())
            names << name;
    }
    if (names.isEmpty())
        return;
    audio::CardStore card{cardFolder()};
    const audio::CardStore::Removal removal = card.remove(names);
    // An unreadable catalogue reports a read error. Any other result than Done, or any name left
    // kept or unlisted, reports a write error.
    if (removal.result == audio::CardStore::Result::CatalogueUnreadable)
        MessageDialog::request(MessageDialog::FileReadError);
    else if (removal.result != audio::CardStore::Result::Done || !removal.kept.isEmpty() || !removal.unlisted.isEmpty())
        MessageDialog::request(MessageDialog::FileWriteError);
    // A reload is requested in every case, errors included, so the lists show what the card now
    // holds.
    emit allReloadRequired();
}

}
