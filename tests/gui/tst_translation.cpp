// The window in German: started with LANG=de_DE.UTF-8 it shows German texts on the Transfer and
// Preference pages, and a language change at run time sets every text again.
#include "app/Translation.h"
#include "gui/MainTabWidget.h"
#include "gui/MainWindow.h"
#include "gui/MessageDialog.h"
#include "gui_test_helper.h"
#include "midi/backend/MidiBackend.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

using namespace qel::vkpr;

namespace {

// Every text a person sees on a page: labels, buttons, group titles and column headers.
QStringList textsOn(const QWidget *page)
{
    // findChildren searches the whole widget tree, so texts of nested widgets count too. The list
    // keeps empty strings and duplicates; the tests only ask whether it contains a text.
    QStringList texts;
    for (const auto *label : page->findChildren<QLabel *>())
        texts << label->text();
    for (const auto *button : page->findChildren<QAbstractButton *>())
        texts << button->text();
    for (const auto *group : page->findChildren<QGroupBox *>())
        texts << group->title();
    for (const auto *header : page->findChildren<QHeaderView *>()) {
        // A header without a model gives no texts. Only the header's own orientation is read, so a
        // horizontal header gives its column titles.
        for (int i = 0; header->model() && i < header->count(); ++i)
            texts << header->model()->headerData(i, header->orientation()).toString();
    }
    return texts;
}

// Finds a page by its shown tab caption, so the caption must already be in the current language:
// the Preference page is only found as "Optionen" under German. The first matching tab wins, and
// null means no tab has that caption.
QWidget *pageNamed(const gui::MainWindow &window, const QString &tab)
{
    const QTabBar *bar = window.tabWidget()->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        if (bar->tabText(i) == tab)
            return window.tabWidget()->widget(i);
    }
    return nullptr;
}

}

class TestTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        gui::MessageDialog::instance();
        // Both the dialog and the MIDI backend are in place before the window is built.
        midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
        // As the window program does at start, from the locale LANG names.
        QVERIFY(etc::Translation::install());
        // One window serves every test, so each test checks that existing widgets change their
        // texts rather than new ones being built.
        window = std::make_unique<gui::MainWindow>();
        window->show();
    }

    // Runs before each test function and each data row, so every row starts in German whatever the
    // row before left installed.
    void init()
    {
        QVERIFY(etc::Translation::install(QLocale(QLocale::German, QLocale::Germany)));
        // Language change events posted to the widgets are handled here, before any text is read.
        QCoreApplication::processEvents();
    }

    // A row gives the German tab caption and texts, then the English ones. The Transfer caption is
    // the same in both languages.
    void pages_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QStringList>("german");
        QTest::addColumn<QString>("englishTab");
        QTest::addColumn<QStringList>("english");
        QTest::newRow("Transfer") << QStringLiteral("Transfer")
                                  << QStringList{"Benutzerdatenkategorie", "Neu laden", "Benutzerdateien auf dem PC",
                                                 "Bereich", "Datenname", "Größe"}
                                  << QStringLiteral("Transfer")
                                  << QStringList{"User Data Category", "Reload", "PC User Data Files", "Area",
                                                 "Data Name", "Size"};
        QTest::newRow("Preference") << QStringLiteral("Optionen")
                                    << QStringList{"Ordner der Benutzerdateien", "Durchsuchen …", "Über Qt"}
                                    << QStringLiteral("Preference")
                                    << QStringList{"User Data File Folder Path", "Browse...", "About Qt"};
    }
    void pages()
    {
        QFETCH(QString, tab);
        QFETCH(QStringList, german);
        QFETCH(QString, englishTab);
        QFETCH(QStringList, english);

        QWidget *page = pageNamed(*window, tab);
        QVERIFY2(page, qPrintable(tab + QStringLiteral(" is not a tab")));
        QStringList seen = textsOn(page);
        for (const QString &text : german)
            QVERIFY2(seen.contains(text), qPrintable(text + QStringLiteral(" not among ") + seen.join(QLatin1Char('|'))));

        // Back to the source language while the window is open, then German again.
        etc::Translation::remove();
        QCoreApplication::processEvents();
        // The same widget must come back under the English caption, so a language change renames
        // the tab rather than replacing the page.
        QCOMPARE(pageNamed(*window, englishTab), page);
        seen = textsOn(page);
        for (const QString &text : english)
            QVERIFY2(seen.contains(text), qPrintable(text + QStringLiteral(" not among ") + seen.join(QLatin1Char('|'))));

        QVERIFY(etc::Translation::install(QLocale(QLocale::German, QLocale::Germany)));
        QCoreApplication::processEvents();
        QCOMPARE(pageNamed(*window, tab), page);
        seen = textsOn(page);
        for (const QString &text : german)
            QVERIFY2(seen.contains(text), qPrintable(text + QStringLiteral(" not among ") + seen.join(QLatin1Char('|'))));
    }

    // English texts are the source; a language without a translation of its own shows them too.
    void englishKeepsTheSourceTexts()
    {
        // French has no translation file, so install reports false. The Transfer caption reads the
        // same in every language here, so it must still be found.
        QVERIFY(!etc::Translation::install(QLocale(QLocale::French, QLocale::France)));
        QCoreApplication::processEvents();
        QVERIFY(pageNamed(*window, QStringLiteral("Transfer")));
        QVERIFY(etc::Translation::install(QLocale(QLocale::English, QLocale::UnitedStates)));
        QCoreApplication::processEvents();
        QVERIFY(pageNamed(*window, QStringLiteral("Transfer")));
    }

    // Every text with a count reads as the language counts: each translation file's plural forms
    // resolve, for one and for many, with the number and without "(s)". French has no file of its
    // own and gets the English forms.
    void pluralsResolve_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        // The .ts sources are parsed rather than the compiled files, so every plural message in
        // every language becomes a data row.
        const QDir folder(QDir::cleanPath(QStringLiteral(VK_TEST_DATA_DIR "/../../../src/resources/translations")));
        const QFileInfoList files = folder.entryInfoList({QStringLiteral("vaultkeeper_*.ts")});
        QVERIFY(files.size() >= 2);
        for (const QFileInfo &ts : files) {
            // The language is everything after the first underscore: "vaultkeeper_de" gives "de",
            // and "vaultkeeper_pt_BR" gives "pt_BR".
            const QString language = ts.completeBaseName().section(QLatin1Char('_'), 1);
            QFile file(ts.absoluteFilePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QXmlStreamReader xml(&file);
            QString context;
            // A source counts only inside a message marked numerus="yes". The flag holds until the
            // next message element, and the context is the last name element read.
            bool numerus = false;
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == QLatin1String("name"))
                    context = xml.readElementText();
                else if (xml.name() == QLatin1String("message"))
                    numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
                else if (xml.name() == QLatin1String("source") && numerus) {
                    const QString source = xml.readElementText();
                    // Row names keep at most 30 characters of the source so they stay readable.
                    QTest::addRow("%s: %s", qPrintable(language), qPrintable(source.left(30)))
                        << QLocale(language) << context << source;
                    // Each English row is repeated for French, since French falls back to the
                    // source forms.
                    if (language == QLatin1String("en"))
                        QTest::addRow("fr: %s", qPrintable(source.left(30))) << QLocale(QLocale::French) << context << source;
                }
            }
            // A file that is not well formed fails the data function instead of quietly giving
            // fewer rows.
            QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        }
    }
    void pluralsResolve()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, context);
        QFETCH(QString, source);
        // The result is not checked, because the French rows expect install to report false yet
        // still show the English forms.
        etc::Translation::install(locale);
        const auto text = [&](int n) {
            return QCoreApplication::translate(qPrintable(context), qPrintable(source), nullptr, n);
        };
        // For one, two and five, the text must show the number and must not use "(s)".
        for (int n : {1, 2, 5}) {
            QVERIFY2(text(n).contains(QString::number(n)), qPrintable(text(n)));
            QVERIFY2(!text(n).contains(QStringLiteral("(s)")), qPrintable(text(n)));
        }
        // The form for one must differ from the form for many. If changing the digit in "2 files"
        // gave "1 files", exactly what text(1) returns, the form for one would not be resolved.
        QVERIFY2(text(1) != QString(text(2)).replace(QLatin1Char('2'), QLatin1Char('1')), qPrintable(text(1)));
        // Two and five must share a form: "5 Dateien" with 5 replaced by 2 must equal the text for
        // 2.
        QCOMPARE(QString(text(5)).replace(QLatin1Char('5'), QLatin1Char('2')), text(2));
    }

    void cleanupTestCase()
    {
        // The window is destroyed inside the test run, before its translation is removed.
        window.reset();
        etc::Translation::remove();
    }

private:
    std::unique_ptr<gui::MainWindow> window;
};

int main(int argc, char *argv[])
{
    FreshHome home;
    // The offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The system locale as a German desktop session gives it.
    qputenv("LANG", "de_DE.UTF-8");
    // These variables outrank LANG in locale lookup, so unsetting them leaves LANG alone to decide
    // the system locale.
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(name);
    // The environment is set before the application exists, because the system locale comes from
    // it.
    QApplication app(argc, argv);
    qel::vkpr::etc::initResources();
    TestTranslation tc;
    // This sets the source path that test data lookups resolve against.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_translation.moc"
