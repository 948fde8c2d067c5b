// WAV files on the computer, and exports from the card.
#include "gui/PcWaveTreeView.h"

#include "app/DiskUtil.h"
#include "app/Settings.h"
#include "audio/CardStore.h"
#include "comm/FileCopyCommand.h"
#include "comm/RecordedAudioExportCommand.h"
#include "file/FileResult.h"

#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QUrl>

namespace qel::vkpr::gui {

namespace {
// Only the name cell stores the file's absolute path under this role; startDrag reads it from
// there.
constexpr int PathRole = Qt::UserRole + 1;
}

PcWaveTreeView::PcWaveTreeView(QWidget *parent) : AudioTreeView(parent) {}

QString PcWaveTreeView::directoryPath() const
{
    return etc::Settings::instance()->waveDataDirectory;
}

// Rebuilt from the folder each time; both case forms of the suffix are matched, and names are
// sorted without regard to case. The size column cannot be dragged and shows the size in the
// locale's units.
void PcWaveTreeView::reload()
{
    items.clear();
    items.setHorizontalHeaderLabels({tr("Name"), tr("Size")});
    const QDir dir(directoryPath());
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.wav"), QStringLiteral("*.WAV")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &f : files) {
        auto *name = new QStandardItem(f.fileName());
        name->setData(f.absoluteFilePath(), PathRole);
        auto *size = new QStandardItem(QLocale().formattedDataSize(f.size()));
        size->setDragEnabled(false);
        items.appendRow({name, size});
    }
}

// The allowed actions passed in are ignored: the drag is always a copy of the URLs from the
// selected rows. exec blocks until the drop, so dragEnded follows it.
void PcWaveTreeView::startDrag(Qt::DropActions)
{
    QList<QUrl> urls;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        urls << QUrl::fromLocalFile(index.data(PathRole).toString());
    if (urls.isEmpty())
        return;
    auto *mime = new QMimeData;
    mime->setUrls(urls);
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    emit dragStarted();
    drag->exec(Qt::CopyAction);
    emit dragEnded();
}

bool PcWaveTreeView::accepts(const QMimeData *mime) const
{
    return mime && mime->hasFormat(QString::fromLatin1(CardEntryMime));
}

// The first line of the card data is "1" for play-only entries; each line after it is a card file
// name. For each name, the first readable catalogue entry with that name and the same play-only
// flag queues one export, and the break stops duplicates from being exported twice.
void PcWaveTreeView::dropEvent(QDropEvent *event)
{
    if (!accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    QStringList lines = QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(CardEntryMime))).split(QLatin1Char('\n'));
    const bool playOnly = lines.takeFirst() == QLatin1String("1");
    audio::CardStore card = audio::CardStore::forCard(etc::Settings::instance()->sdCardDirectory);
    // If the card catalogue cannot be read, nothing is exported and the catalogue path is
    // reported.
    if (card.load() != file::FileResult::Success) {
        emit notifyError(comm::CommandErrorCode::FileReadError, card.cataloguePath());
        return;
    }
    // The folder is created before the QDir is built, so the commands get a folder that exists.
    etc::ensureDirectory(directoryPath());
    const QDir target(directoryPath());
    for (const QString &cardName : lines) {
        for (const file::CardAudioControlFile::Entry &e : card.entries()) {
            if (!audio::CardStore::isReadable(e) || e.fileName() != cardName || e.isPlayOnly() != playOnly)
                continue;
            const QString name = e.displayName.trimmed();
            const QString source = card.audioPath(e);
            comm::FileCopyCommand *command;
            // Play-only entries are copied as they are, with a .wav suffix; the rest go through
            // the recorded-audio export. Both take the entry's trimmed display name as the target
            // name.
            if (playOnly)
                command = new comm::FileCopyCommand(source, target, name, QStringLiteral(".wav"));
            else
                command = new comm::RecordedAudioExportCommand(source, target, name);
            queue(command, tr("Exporting \"") + name + QLatin1Char('"'));
            break;
        }
    }
}

}
