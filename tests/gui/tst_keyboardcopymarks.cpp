// The keyboard pane's marks against the simulated keyboard: a row a snapshot saw is marked as held
// on the computer or only in the Vault, and the mark follows the library when a scan finds a copy.
#include "gui_test_helper.h"

#include "VirtualKeyboard.h"
#include "app/Settings.h"
#include "app/Timing.h"
#include "comm/KeyboardCommunicator.h"
#include "data/KeyboardInfo.h"
#include "data/Profile13Info.h"
#include "data/RhythmDataCategory.h"
#include "file/KeyboardCopies.h"
#include "file/SampleDataFiles.h"
#include "file/Vault.h"
#include "gui/KeyboardCopyMarks.h"
#include "gui/KeyboardTreeView.h"
#include "gui/LibraryPanel.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBackend.h"
#include "midi/backend/VirtualBus.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using gui::KeyboardCopyMarks;
using gui::KeyboardTreeView;

namespace {

constexpr int rhythmCategory = 30;
constexpr int waitMs = 20000;

// Creates missing parent folders; returns true only if the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}

class KeyboardCopyMarksTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void rowsAreMarkedAndFollowScans();

private:
    std::unique_ptr<sim::VirtualKeyboard> keyboard;
    std::unique_ptr<comm::KeyboardCommunicator> communicator;
};

void KeyboardCopyMarksTest::initTestCase()
{
    etc::Timing::current().scale(0.05);
    // The bus is cleared before the backend is set and the keyboard is created on it.
    midi::VirtualBus::instance().clear();
    midi::MidiBackend::setCurrent(std::make_shared<midi::VirtualBackend>());
    QString error;
    // On failure, error is filled and QVERIFY2 prints it.
    keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-A1"), sim::VirtualKeyboard::DefaultPortName, &error);
    QVERIFY2(keyboard, qPrintable(error));
    // Made after the keyboard exists, so it connects at once, as the next line requires.
    communicator = std::make_unique<comm::KeyboardCommunicator>();
    QVERIFY(communicator->isConnected());
    data::KeyboardInfo::setCurrentProfile(data::Profile13Info::instance());
    // The snapshot record below names the same model.
    data::KeyboardInfo::setCurrentModelName(QStringLiteral("Ferro-A1"));
}

void KeyboardCopyMarksTest::cleanupTestCase()
{
    // Torn down in reverse order of creation, and the backend is cleared.
    communicator.reset();
    keyboard.reset();
    midi::MidiBackend::setCurrent(nullptr);
    etc::Timing::current().reset();
}

// Rows 1 and 2 hold what a snapshot saw; only row 1's data is also a file in the data folder. Row 3
// holds a rhythm no snapshot saw.
void KeyboardCopyMarksTest::rowsAreMarkedAndFollowScans()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The temporary folder is removed when the test ends; the Settings change is not undone.
    etc::Settings::instance()->mainDataDirectory = folder.path();
    const data::DataCategory *rhythm = data::RhythmDataCategory::instance();
    const QByteArray kept = file::SampleDataFiles::fileBytes(rhythm, 0);
    // These are whole file bytes, while the simulator stores areaPayload() of the same samples.
    const QByteArray lonely = file::SampleDataFiles::fileBytes(rhythm, 1);
    keyboard->keyboard().editMemory([rhythm](sim::Memory &memory) {
        memory.store(rhythmCategory, 0, file::SampleDataFiles::areaPayload(rhythm, 0), QStringLiteral("Bossa Nova"));
        memory.store(rhythmCategory, 1, file::SampleDataFiles::areaPayload(rhythm, 1), QStringLiteral("Lonely Tune"));
        memory.store(rhythmCategory, 2, file::SampleDataFiles::areaPayload(rhythm, 2), QStringLiteral("Fresh One"));
    });
    // Only sample 0 exists on disk, so row 1's data lives only in the vault.
    QVERIFY(writeFile(folder.filePath(QStringLiteral("Rhythm/Bossa.AC7")), kept));

    file::Vault vault(folder.filePath(QStringLiteral("Vault")));
    file::SnapshotRecord record;
    record.model = QStringLiteral("Ferro-A1");
    record.time = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
    const QList<QPair<QString, QByteArray>> seen{{QStringLiteral("Bossa Nova"), kept}, {QStringLiteral("Lonely Tune"), lonely}};
    // Snapshot areas 0 and 1 carry areaNumber one higher, and each hash comes from putting the
    // file's bytes into the vault's store.
    for (int i = 0; i < seen.size(); ++i) {
        file::SnapshotRecord::Area area;
        area.category = rhythm;
        area.areaIndex = i;
        area.areaNumber = i + 1;
        area.name = seen.at(i).first;
        area.hash = vault.store().put(seen.at(i).second);
        area.size = seen.at(i).second.size();
        record.areas << area;
    }
    QString error;
    QVERIFY2(vault.write(record, &error), qPrintable(error));

    // The library's database lives inside the vault folder, and the library scans the data folder.
    gui::LibraryPanel library(nullptr, folder.filePath(QStringLiteral("Vault/library.sqlite")), {folder.path()});
    // The spy exists before anything can start a scan.
    QSignalSpy scanned(&library, &gui::LibraryPanel::scanFinished);
    KeyboardTreeView view;
    new KeyboardCopyMarks(&view, &library);
    view.setCommunicator(communicator.get());
    view.resize(400, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.reload(rhythm);
    // count() covers a scan that had already finished before wait() was called.
    QVERIFY(scanned.wait(waitMs) || scanned.count() > 0);

    // Reads the mark role of a row's name cell; an invalid value means the row has no mark.
    const auto state = [&view](int row) {
        return view.areaModel()->item(row, KeyboardTreeView::NameColumn)->data(KeyboardCopyMarks::StateRole);
    };
    // Rows count as loaded once row 2 shows its name.
    QVERIFY(QTest::qWaitFor([&] { return view.rowText(2).trimmed() == QLatin1String("Fresh One"); }, waitMs));
    QVERIFY(QTest::qWaitFor([&] { return state(0).isValid() && state(1).isValid(); }, waitMs));
    // Row 0 is in the snapshot and on disk, row 1 is only in the vault, row 2 was never seen by a
    // snapshot, and row 3 is empty.
    QCOMPARE(state(0).toInt(), int(file::KeyboardCopies::OnComputer));
    QCOMPARE(state(1).toInt(), int(file::KeyboardCopies::OnlyInVault));
    QVERIFY(!state(2).isValid());
    QVERIFY(!state(3).isValid());
    const QStandardItem *lonelyName = view.areaModel()->item(1, KeyboardTreeView::NameColumn);
    QVERIFY(lonelyName->toolTip().contains(QLatin1String("Vault")));
    // The accessible description repeats the tooltip word for word.
    QCOMPARE(lonelyName->data(Qt::AccessibleDescriptionRole).toString(), lonelyName->toolTip());
    QVERIFY(!view.areaModel()->item(1, KeyboardTreeView::AreaColumn)->icon().isNull());
    QVERIFY(view.areaModel()->item(2, KeyboardTreeView::NameColumn)->toolTip().isEmpty());
    // The area column is one-based, so row 1 shows "2".
    QCOMPARE(view.rowText(1, KeyboardTreeView::AreaColumn), QStringLiteral("2"));

    // A copy saved to the computer: the next scan turns the mark.
    QVERIFY(writeFile(folder.filePath(QStringLiteral("Rhythm/Lonely.AC7")), lonely));
    // Cleared so that the wait below needs a new scanFinished.
    scanned.clear();
    library.rescan();
    QVERIFY(scanned.wait(waitMs) || scanned.count() > 0);
    QCOMPARE(state(1).toInt(), int(file::KeyboardCopies::OnComputer));
}

VK_GUI_TEST_MAIN(KeyboardCopyMarksTest)
#include "tst_keyboardcopymarks.moc"
