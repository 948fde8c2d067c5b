// The window on small screens: at 1024x600 with the MIDI log open every page shows each of its buttons
// whole, and at 800 pixels wide the lists elide long names instead of pushing columns out of view.
#include "VirtualKeyboard.h"
#include "app/Settings.h"
#include "app/Timing.h"
#include "app/Translation.h"
#include "audio/WaveFormat.h"
#include "data/RhythmDataCategory.h"
#include "file/SampleDataFiles.h"
#include "gui/DataCategoryComboBox.h"
#include "gui/MainTabWidget.h"
#include "gui/MainWindow.h"
#include "gui/MessageDialog.h"
#include "gui/MidiLogPanel.h"
#include "gui/PackageEditPage.h"
#include "gui_test_helper.h"
#include "midi/backend/MidiBackend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QTabBar>
#include <QScrollBar>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace qel::vkpr;

namespace {

// Used as the base name of both the rhythm file and the WAV file written in initTestCase, so each
// list under test holds one entry whose name is wider than its column.
const QString longName = QStringLiteral("A Rather Long Name For A File That Came From Somewhere Else");

// The buttons of `root` that are meant to be seen, and are not whole on the screen.
QStringList cutButtons(QWidget *root)
{
    QStringList cut;
    // findChildren searches recursively, so buttons in nested layouts, in the log panel and on
    // every tab page are all gathered.
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        // A button on a tab page other than the current one, or under any hidden parent, is not
        // visible to the window and is skipped, so only what is on screen is judged.
        if (!button->isVisibleTo(root->window()))
            continue;
        // visibleRegion() is the part of the button not clipped by its parents or covered by
        // siblings; anything left of rect() after subtracting it means the button is partly out of
        // view. It is reported by object name when one is set, otherwise by its translated text.
        if (!QRegion(button->rect()).subtracted(button->visibleRegion()).isEmpty())
            cut << (button->objectName().isEmpty() ? button->text() : button->objectName());
    }
    return cut;
}

}

class TestWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        gui::MessageDialog::instance();
        midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
        etc::Timing::current().scale(0.02);
        etc::Timing::current().probeMs = 10000;
        etc::Timing::current().replyMs = 10000;
        // A QVERIFY failing in initTestCase stops the whole test case; the simulated keyboard is
        // kept in `keyboard` until cleanupTestCase.
        keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-B1"));
        QVERIFY(keyboard);

        // Every page shown, each list with a name longer than any column is wide.
        etc::Settings *settings = etc::Settings::instance();
        settings->showAllPages = true;
        settings->mainDataDirectory = data.filePath(QStringLiteral("UserData"));
        settings->waveDataDirectory = data.filePath(QStringLiteral("WaveData"));
        settings->sdCardDirectory = data.filePath(QStringLiteral("SdCard"));
        // The settings are saved before openWindow builds any MainWindow, and a failed save stops
        // the test case.
        QVERIFY(settings->save());
        // Only the data and wave directories are created; the SD card path is set but left absent.
        QVERIFY(QDir().mkpath(settings->mainDataDirectory) && QDir().mkpath(settings->waveDataDirectory));
        const QString rhythm = file::SampleDataFiles::write(data::RhythmDataCategory::instance(), 1,
                                                            QDir(settings->mainDataDirectory));
        // The written sample file is renamed in place to the long name with the .AC7 suffix; a
        // failed rename stops the test case.
        QVERIFY(QFile::rename(rhythm, QDir(settings->mainDataDirectory).filePath(longName + QStringLiteral(".AC7"))));
        QFile wav(QDir(settings->waveDataDirectory).filePath(longName + QStringLiteral(".wav")));
        QVERIFY(wav.open(QIODevice::WriteOnly));
        // The file is a header followed by 400 zero bytes of sample data.
        wav.write(audio::WaveFormat::canonicalHeader(400, 44100, 16, 2) + QByteArray(400, '\0'));
        wav.close();
    }

    void cleanupTestCase()
    {
        etc::Translation::remove();
        // The window is destroyed after the translation is removed but while the simulated
        // keyboard still exists and before Timing is reset.
        window.reset();
        keyboard.reset();
        etc::Timing::current().reset();
    }

    // German texts are the longer ones.
    void everyButtonWholeAt1024x600WithTheLog_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        // Two languages times seven pages make 14 rows; each page is the object name of a tab page
        // in the main tab widget.
        for (const char *language : {"en", "de"}) {
            for (const char *page : {"tabTransfer", "tabBackup", "tabPackageEdit", "tabPackageTransfer", "tabAudio",
                                     "tabVault", "tabPreference"})
                QTest::addRow("%s: %s", language, page) << language << page;
        }
    }
    void everyButtonWholeAt1024x600WithTheLog()
    {
        QFETCH(QString, language);
        QFETCH(QString, page);
        // openWindow keeps the window across rows of one language, so the log panel and the size
        // are set again on every row.
        openWindow(language);
        window->midiLogPanel()->show();
        window->resize(1024, 600);
        QWidget *shown = window->findChild<QWidget *>(page);
        QVERIFY2(shown && window->tabWidget()->indexOf(shown) >= 0, qPrintable(page + QStringLiteral(" is not a tab")));
        window->tabWidget()->setCurrentWidget(shown);
        // Lets the resize and the tab switch lay out before anything is measured.
        QCoreApplication::processEvents();
        // resize() is held to the window's minimum size, so a layout needing more than 1024x600
        // leaves the window larger and fails here rather than in the button check.
        QCOMPARE(window->size(), QSize(1024, 600));
        QVERIFY(window->midiLogPanel()->isVisible());
        // The log must take real height, so the page is squeezed by it while its buttons are
        // checked.
        QVERIFY(window->midiLogPanel()->height() > 0);
        const QStringList cut = cutButtons(window.get());
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }

    void everyTabWholeAt800Wide_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("de") << "de";
    }
    void everyTabWholeAt800Wide()
    {
        QFETCH(QString, language);
        openWindow(language);
        window->resize(800, 600);
        QCoreApplication::processEvents();
        QCOMPARE(window->width(), 800);
        const QTabBar *bar = window->tabWidget()->tabBar();
        // Each tab must lie inside the bar's own rectangle; a tab pushed past the bar's edge fails
        // with its text as the message.
        for (int i = 0; i < bar->count(); ++i)
            QVERIFY2(bar->rect().contains(bar->tabRect(i)), qPrintable(bar->tabText(i)));
    }

    void listsElideAt800Wide_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("list");
        for (const char *language : {"en", "de"}) {
            QTest::addRow("%s: computer files", language) << language << "tabTransfer" << "pcTreeView";
            QTest::addRow("%s: keyboard areas", language) << language << "tabTransfer" << "keyboardTreeView";
            QTest::addRow("%s: WAV files", language) << language << "tabAudio" << "pcWaveFileTreeView";
            QTest::addRow("%s: package files", language) << language << "tabPackageEdit" << "treeViewPackageEditPcFile";
        }
    }
    void listsElideAt800Wide()
    {
        QFETCH(QString, language);
        QFETCH(QString, page);
        QFETCH(QString, list);
        openWindow(language);
        // Unlike the 1024x600 test, the log panel is hidden here; only the width is under test.
        window->midiLogPanel()->hide();
        window->resize(800, 600);
        QCoreApplication::processEvents();
        QCOMPARE(window->width(), 800);
        window->tabWidget()->setCurrentWidget(window->findChild<QWidget *>(page));
        // Only the package edit page is a PackageEditPage, so only its rows get the Rhythm
        // category set this way.
        if (auto *edit = window->findChild<gui::PackageEditPage *>(page))
            edit->setCategory(data::RhythmDataCategory::instance());
        auto *view = window->findChild<QTreeView *>(list);
        QVERIFY(view);
        // QTRY_VERIFY keeps processing events until the list has rows or its default timeout runs
        // out; one more event pass then lays the columns out around them.
        QTRY_VERIFY(view->model()->rowCount() > 0);
        QCoreApplication::processEvents();
        // Every column within the list's width, the last one ending inside it.
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        const QHeaderView *header = view->header();
        // logicalIndex of the last visual position finds the rightmost column even when columns
        // were moved.
        const int last = header->logicalIndex(header->count() - 1);
        // The right edge, viewport position plus size, must not pass the viewport width; a column
        // at 600 that is 250 wide ends at 850 and fails in a 780-wide viewport.
        QVERIFY2(header->sectionViewportPosition(last) + header->sectionSize(last) <= view->viewport()->width(),
                 qPrintable(QStringLiteral("column %1 ends at %2 of %3").arg(last)
                                .arg(header->sectionViewportPosition(last) + header->sectionSize(last))
                                .arg(view->viewport()->width())));
        // A hidden or fully squeezed column has size 0, so this catches a column given up to make
        // room for the others.
        for (int column = 0; column < header->count(); ++column)
            QVERIFY2(header->sectionSize(column) > 0, qPrintable(QStringLiteral("column %1 is gone").arg(column)));
    }

private:
    // The window as the program opens it in `language` (its texts set at start), on the Rhythm category.
    void openWindow(const QString &language)
    {
        // The window is kept between rows of one language and rebuilt only when the language
        // changes.
        if (window && windowLanguage == language)
            return;
        // The old window is gone before the new translation is installed, so no widget of one
        // language outlives the switch.
        window.reset();
        etc::Translation::install(QLocale(language));
        windowLanguage = language;
        window = std::make_unique<gui::MainWindow>();
        // Waits up to 10 s for the window's keyboard search to end, then requires it to have
        // connected.
        QTRY_VERIFY_WITH_TIMEOUT(!window->isSearchingForKeyboard(), 10000);
        QVERIFY(window->isKeyboardConnected());
        auto *categories = window->findChild<gui::DataCategoryComboBox *>(QStringLiteral("comboBoxNormal"));
        // The category is looked up by its translated name, so the same call works in both
        // languages.
        categories->setCurrentIndex(categories->findText(data::RhythmDataCategory::instance()->translatedName()));
        window->show();
        // Layout sizes and visible regions are measured only once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // Language of the current window, compared by openWindow to decide on reuse.
    QString windowLanguage;
    // QTemporaryDir removes its directory and every file written into it when the test object is
    // destroyed.
    QTemporaryDir data;
    std::unique_ptr<sim::VirtualKeyboard> keyboard;
    // Declared after `data`, so on destruction the window goes before the directory;
    // cleanupTestCase resets it earlier anyway.
    std::unique_ptr<gui::MainWindow> window;
};

VK_GUI_TEST_MAIN(TestWindowLayout)
#include "tst_windowlayout.moc"
