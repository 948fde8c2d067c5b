// The library's part of the Vault page: a search box that filters the index as the user types, the
// duplicates (same content in several places, one name with different contents), and a watch on the
// data folder that keeps the index current while the window runs.
#pragma once

#include <QFileSystemWatcher>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStandardItemModel;
class QTreeView;

namespace qel::vkpr::file {
class LibraryIndex;
}

namespace qel::vkpr::gui {

class LibraryPanel : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(LibraryPanel)

public:
    // `indexPath` empty: the index in the data folder's Vault (the snapshots of the Vault the index
    // lies in are indexed too); `roots` empty: the data folder.
    explicit LibraryPanel(QWidget *parent = nullptr, const QString &indexPath = QString(),
                          const QStringList &roots = QStringList());
    ~LibraryPanel() override;

    QLineEdit *searchBox() const { return search; }
    QTreeView *view() const { return tree; }
    // Rows shown now (groups count once in the duplicates view).
    int rowCount() const;
    // The index as the last scan left it (queries fail and find nothing when it could not be opened).
    const file::LibraryIndex *libraryIndex() const { return index.get(); }
    // A scan is running in the background.
    bool isScanning() const { return scanThread != nullptr; }

public slots:
    // Looks again at the covered folders, in the background; the list follows when it is done.
    void rescan();

signals:
    void scanFinished(const QString &summary);

private:
    void showResults();
    void showDuplicates();
    void watchFolders();
    void onScanDone(const QString &summary);

    QString databasePath;
    QStringList scanRoots;
    std::unique_ptr<file::LibraryIndex> index;
    QLineEdit *search = nullptr;
    QComboBox *category = nullptr;
    QCheckBox *duplicates = nullptr;
    QLabel *status = nullptr;
    QTreeView *tree = nullptr;
    QStandardItemModel *model = nullptr;
    QFileSystemWatcher watcher;
    QTimer rescanDelay;
    QPointer<QThread> scanThread;
    bool rescanAgain = false;
};

}
