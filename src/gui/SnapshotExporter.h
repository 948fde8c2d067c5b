// A snapshot taken out of the Vault as ordinary files: every area into a folder the user picks, or
// one package for the snapshot's model. The same writers as the command line's exports, so a file
// is never written over another.
#pragma once

#include <QObject>

#include <functional>

class QAction;
class QWidget;

namespace qel::vkpr::file {
class SnapshotRecord;
class Vault;
}

namespace qel::vkpr::gui {

class SnapshotExporter : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(SnapshotExporter)

public:
    // `selected` gives the one snapshot chosen on the page (false when none or several are).
    using Selection = std::function<bool(file::SnapshotRecord *record)>;
    SnapshotExporter(QWidget *page, std::function<file::Vault &()> vault, Selection selected);

    QAction *exportAction() const { return toFolder; }
    QAction *packageAction() const { return toPackage; }
    // Follows the page's selection.
    void setEnabled(bool enabled);
    void retranslate();

    void exportToFolder();
    void saveAsPackage();

signals:
    // One sentence for the status bar.
    void outcomeReported(const QString &text);

private:
    QWidget *page;
    std::function<file::Vault &()> vault;
    Selection selected;
    QAction *toFolder;
    QAction *toPackage;
};

}
