// Common ground of the Audio page's three lists: the audio commands they queue, the drags between
// them (the other card list is disabled during a drag), and the card entries a drag carries.
#pragma once

#include "gui/BaseTreeView.h"

#include <QStandardItemModel>

namespace qel::vkpr::comm {
class AudioWorker;
class FileCopyCommand;
}

namespace qel::vkpr::gui {

class AudioTreeView : public BaseTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY(AudioTreeView)

public:
    // Card entries in a drag: their card file names, one per line, and whether they are play-only.
    static constexpr const char *CardEntryMime = "application/x-vaultkeeper-card-entries";

    explicit AudioTreeView(QWidget *parent = nullptr);

    // Where this list's commands run (the page's own worker, not the keyboard's queue).
    void setWorker(comm::AudioWorker *worker) { audioWorker = worker; }

signals:
    void dragStarted();
    void dragEnded();
    // What the lists show changed on the card or the PC: every list reloads.
    void allReloadRequired();

public slots:
    void enable() { setEnabled(true); }
    void disable() { setEnabled(false); }
    virtual void reload() = 0;

protected:
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    // Whether this list takes what a drag carries.
    virtual bool accepts(const QMimeData *mime) const = 0;

    // Queues a command with `title` on the progress panel; its end reloads every list and shows
    // its error, if any.
    void queue(comm::FileCopyCommand *command, const QString &title);

    QStandardItemModel items;

private:
    comm::AudioWorker *audioWorker = nullptr;
};

}
