// The Package Edit page: compose, open and save package files.
#include "gui/PackageEditPage.h"

#include "app/Settings.h"
#include "data/AreaRows.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "gui/MessageDialog.h"
#include "gui/PackageContentsView.h"
#include "ui_PackageEditPage.h"

#include <QFileDialog>
#include <QFileInfo>

namespace qel::vkpr::gui {

// QT_TRANSLATE_NOOP keeps the untranslated text but marks it for translation in the class's
// context; each tr(fileFilter) translates it when it is used.
const char *const PackageEditPage::fileFilter = QT_TRANSLATE_NOOP("qel::vkpr::gui::PackageEditPage", "Package Files (*.PK7)");

PackageEditPage::PackageEditPage(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PackageEditPage>())
{
    ui->setupUi(this);
    // Both tabs use the same view class; only the second one is switched to all categories, while
    // the first keeps the single-category default.
    ui->treeViewPackageAllContents->setMode(PackageContentsView::Mode::AllCategories);
    ui->tabWidgetPackage->setCurrentWidget(ui->tabPackageCurrent);
    ui->packageProgressBar->setFormat(tr("%v / %m areas"));

    // A new package replaces the current one only when settleChanges allows it; Cancel keeps
    // everything.
    connect(ui->packageNewButton, &QPushButton::clicked, this, [this] {
        if (settleChanges())
            newPackage();
    });
    connect(ui->packageOpenButton, &QPushButton::clicked, this, &PackageEditPage::chooseAndOpen);
    connect(ui->packageSaveButton, &QPushButton::clicked, this, &PackageEditPage::chooseAndSave);
    connect(ui->packageEditReloadButton, &ReloadButton::reloadRequested, this, &PackageEditPage::reload);
    connect(ui->comboBoxPackage, qOverload<int>(&QComboBox::currentIndexChanged), this, &PackageEditPage::showCategory);
    // Both views show the same `current` package, so a change made in either one rebuilds both and
    // marks the package modified.
    for (PackageContentsView *view : {ui->treeViewPackageContents, ui->treeViewPackageAllContents}) {
        connect(view, &PackageContentsView::packageChanged, this, [this] {
            ui->treeViewPackageContents->reload();
            ui->treeViewPackageAllContents->reload();
            setModified(true);
        });
    }
    connect(ui->treeViewPackageEditPcFile, &LocalTreeView::fileDeleted, ui->treeViewPackageContents,
            &PackageContentsView::reload);
    connect(ui->treeViewPackageEditPcFile, &LocalTreeView::fileRenamed, ui->treeViewPackageContents,
            &PackageContentsView::reload);
    // The page always starts with an empty package for the current keyboard, so the views have
    // something to point at.
    newPackage();
}

PackageEditPage::~PackageEditPage() = default;

ReloadButton *PackageEditPage::reloadButton() const
{
    return ui->packageEditReloadButton;
}

PcTreeView *PackageEditPage::pcView() const
{
    return ui->treeViewPackageEditPcFile;
}

PackageContentsView *PackageEditPage::contentsView() const
{
    return ui->treeViewPackageContents;
}

PackageContentsView *PackageEditPage::allContentsView() const
{
    return ui->treeViewPackageAllContents;
}

// The keyboard matching the package's model name, or else the current keyboard's profile; the
// result can still be null, and callers handle that.
const data::KeyboardInfo *PackageEditPage::packageProfile() const
{
    QString model = current.modelName;
    const data::KeyboardInfo *profile = data::KeyboardInfo::profileForModel(model);
    return profile ? profile : data::KeyboardInfo::currentProfile();
}

// The model name is trimmed and taken from the current profile when there is one, or else from the
// current model name. Modified is cleared before showPackage, so the bar shows the new package.
void PackageEditPage::newPackage()
{
    current = file::PackageFile{};
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    current.modelName = profile ? profile->modelName().trimmed() : data::KeyboardInfo::currentModelName().trimmed();
    setModified(false);
    showPackage();
}

// Opening into a local object first means a failed open leaves the current package and its
// modified flag as they were.
bool PackageEditPage::openPackage(const QString &path)
{
    file::PackageFile opened;
    if (!opened.open(path)) {
        MessageDialog::request(MessageDialog::FileFormatError,
                               QFileInfo(path).fileName() + QStringLiteral(": ") + opened.errorString());
        return false;
    }
    current = opened;
    setModified(false);
    showPackage();
    return true;
}

// On failure, nothing is reset: the package stays modified and the error text goes to the message.
bool PackageEditPage::savePackage(const QString &path, bool replace)
{
    if (!(replace ? current.replace(path) : current.save(path))) {
        MessageDialog::request(MessageDialog::FileWriteError,
                               QFileInfo(path).fileName() + QStringLiteral(": ") + current.errorString());
        return false;
    }
    setModified(false);
    showPackage();
    emit packageSaved(current.filePath);
    return true;
}

// Yes returns chooseAndSave's result, so a cancelled dialog or a failed write counts the same as
// Cancel; any answer other than Yes or No keeps the changes.
bool PackageEditPage::settleChanges()
{
    if (!modified)
        return true;
    switch (MessageDialog::confirmSavePackageChanges()) {
    case QMessageBox::Yes:
        return chooseAndSave();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void PackageEditPage::chooseAndOpen()
{
    if (!settleChanges())
        return;
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Package File"),
                                                      etc::Settings::instance()->mainDataDirectory, tr(fileFilter));
    if (!path.isEmpty())
        openPackage(path);
}

QFileDialog *PackageEditPage::createSaveDialog(QWidget *parent, const QString &start)
{
    auto *dialog = new QFileDialog(parent, tr("Save Package File"), start, tr(fileFilter));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QLatin1String(file::PackageFile::fileSuffix));
    return dialog;
}

bool PackageEditPage::chooseAndSave()
{
    // An unsaved package starts the dialog in the main data folder; a saved one starts at its own
    // file.
    const QString start = current.filePath.isEmpty() ? etc::Settings::instance()->mainDataDirectory : current.filePath;
    // The unique_ptr deletes the dialog on every return path, before its parent would.
    const std::unique_ptr<QFileDialog> dialog(createSaveDialog(this, start));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return false;
    const QString path = dialog->selectedFiles().first();
    // The dialog asked before accepting a name that exists.
    return savePackage(path, QFileInfo::exists(path));
}

// Only a package that is untouched, has no elements and has no file path is recreated, so it
// follows a change of keyboard; anything else is kept and shown again.
void PackageEditPage::reload()
{
    if (!modified && current.elementCount() == 0 && current.filePath.isEmpty()) {
        newPackage();
        return;
    }
    showPackage();
}

// The category shown before is kept when it is still listed. Only categories that are listed and
// have at least one area go into the combo box.
void PackageEditPage::showPackage()
{
    const data::KeyboardInfo *profile = packageProfile();
    const data::DataCategory *chosen = ui->treeViewPackageContents->category();
    categories.clear();
    if (profile) {
        for (const data::CategoryAreas &areas : profile->categoryAreas()) {
            if (areas.category && areas.listed && areas.count > 0)
                categories << areas.category;
        }
    }
    {
        // Blocking the combo box's signals stops showCategory from running for each step of
        // clearing and refilling. It runs once at the end, after both views have the package.
        const QSignalBlocker blocker(ui->comboBoxPackage);
        ui->comboBoxPackage->clear();
        for (const data::DataCategory *category : categories)
            ui->comboBoxPackage->addItem(category->smallIcon(), category->translatedName());
        // A category that is no longer listed gives indexOf -1, and qMax turns that into 0. With
        // an empty list the combo box stays at -1, and showCategory(-1) then chooses no category.
        ui->comboBoxPackage->setCurrentIndex(qMax(0, categories.indexOf(chosen)));
    }
    ui->treeViewPackageContents->setPackage(&current, profile);
    ui->treeViewPackageAllContents->setPackage(&current, profile);
    showCategory(ui->comboBoxPackage->currentIndex());
}

// A category that is not listed is ignored; a listed one changes the combo box, and its signal
// calls showCategory.
void PackageEditPage::setCategory(const data::DataCategory *category)
{
    const int index = categories.indexOf(category);
    if (index >= 0)
        ui->comboBoxPackage->setCurrentIndex(index);
}

void PackageEditPage::showCategory(int index)
{
    // An index out of range gives a null category: the contents view shows only headers and the
    // computer pane is not reloaded.
    const data::DataCategory *category = index >= 0 && index < categories.size() ? categories.at(index) : nullptr;
    ui->treeViewPackageContents->setCategory(category);
    if (category)
        ui->treeViewPackageEditPcFile->reload(category);
    showMemoryUse();
}

void PackageEditPage::showMemoryUse()
{
    // How many of the shown category's areas the package fills.
    const data::DataCategory *category = ui->treeViewPackageContents->category();
    const data::AreaRows rows(packageProfile(), category);
    int filled = 0;
    for (int row = 0; category && row < rows.rowCount(); ++row)
        filled += current.element(category->upperName(), row) ? 1 : 0;
    // The maximum is at least 1, because a QProgressBar with range 0..0 shows a busy indicator; an
    // empty category reads 0 / 1.
    ui->packageProgressBar->setRange(0, qMax(1, rows.rowCount()));
    ui->packageProgressBar->setValue(filled);
}

// Every change to the flag goes through here, so the bar is always brought up to date with it.
void PackageEditPage::setModified(bool changed)
{
    modified = changed;
    showMemoryUse();
}

// retranslateUi resets the designer's texts, so the bar format is set again, and showPackage
// refills the combo box with translated category names.
void PackageEditPage::retranslate()
{
    ui->retranslateUi(this);
    ui->packageProgressBar->setFormat(tr("%v / %m areas"));
    showPackage();
}

}
