// The library panel: it scans in the background on opening, filters as the user types, shows the
// duplicates, and picks up a file copied into the data folder while the window runs.
#include "gui_test_helper.h"

#include "data/KeyboardInfo.h"
#include "data/Profile14Info.h"
#include "data/RhythmDataCategory.h"
#include "file/SampleDataFiles.h"
#include "gui/LibraryPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace qel::vkpr;

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}

class LibraryPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void searchDuplicatesAndWatch();
};

void LibraryPanelTest::searchDuplicatesAndWatch()
{
    data::KeyboardInfo::setCurrentProfile(data::Profile14Info::instance());
    const data::DataCategory *rhythm = data::RhythmDataCategory::instance();
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("data"));
    QVERIFY(writeBytes(root + QStringLiteral("/Rhythm/Groove.AC7"), file::SampleDataFiles::fileBytes(rhythm, 0)));
    QVERIFY(writeBytes(root + QStringLiteral("/gigs/Groove.AC7"), file::SampleDataFiles::fileBytes(rhythm, 0)));
    QVERIFY(writeBytes(root + QStringLiteral("/gigs/Bossa.AC7"), file::SampleDataFiles::fileBytes(rhythm, 1)));

    gui::LibraryPanel panel(nullptr, dir.filePath(QStringLiteral("Vault/library.sqlite")), {root});
    QSignalSpy scanned(&panel, &gui::LibraryPanel::scanFinished);
    panel.show();
    QVERIFY(scanned.wait(10000));
    QVERIFY2(panel.rowCount() == 3, qPrintable(scanned.first().first().toString()));

    QTest::keyClicks(panel.searchBox(), QStringLiteral("groo"));
    QCOMPARE(panel.rowCount(), 2);
    const QModelIndex first = panel.view()->model()->index(0, 0);
    QVERIFY(first.data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("Groove")));

    panel.findChild<QCheckBox *>()->setChecked(true);
    QCOMPARE(panel.rowCount(), 1);  // one group: the same Groove in two places
    QCOMPARE(panel.view()->model()->rowCount(panel.view()->model()->index(0, 0)), 2);
    panel.findChild<QCheckBox *>()->setChecked(false);

    // A file copied in while the window runs is found without a reload.
    QVERIFY(writeBytes(root + QStringLiteral("/gigs/Groove Live.AC7"), file::SampleDataFiles::fileBytes(rhythm, 2)));
    QTRY_COMPARE_WITH_TIMEOUT(panel.rowCount(), 3, 10000);
}

VK_GUI_TEST_MAIN(LibraryPanelTest)
#include "tst_librarypanel.moc"
