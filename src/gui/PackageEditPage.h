// The Package Edit page: a package composed from the computer's files, area by area, then saved
// as a package file; unsaved changes are never dropped without asking.
#pragma once

#include "file/PackageFile.h"

#include <QWidget>

#include <memory>

class QFileDialog;

namespace Ui {
class PackageEditPage;
}

namespace qel::vkpr::data {
class DataCategory;
class KeyboardInfo;
}

namespace qel::vkpr::gui {

class PackageContentsView;
class PcTreeView;
class ReloadButton;

class PackageEditPage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PackageEditPage)

public:
    static const char *const fileFilter; // "Package Files (*.PK7)"

    explicit PackageEditPage(QWidget *parent = nullptr);
    ~PackageEditPage() override;

    ReloadButton *reloadButton() const;
    PcTreeView *pcView() const;
    PackageContentsView *contentsView() const;
    PackageContentsView *allContentsView() const;
    const file::PackageFile &package() const { return current; }
    bool isModified() const { return modified; }
    void setCategory(const data::DataCategory *category);

    // The dialog the Save button opens: a name typed without a suffix gets ".PK7" before the
    // dialog checks for an existing file, so its overwrite question is asked for the real name.
    static QFileDialog *createSaveDialog(QWidget *parent, const QString &start);

    // Before the package is replaced or the window closes: a changed package asks "Save Changes?";
    // Yes saves it (true once saved), No drops the changes (true), Cancel keeps them (false).
    bool settleChanges();

signals:
    // A package file was written: lists of package files may show it.
    void packageSaved(QString path);

public slots:
    void newPackage();
    bool openPackage(const QString &path);
    // `replace`: the user agreed to replace an existing file at `path`; otherwise none is replaced.
    bool savePackage(const QString &path, bool replace = false);
    // The categories and views again, for the current keyboard; an untouched empty package
    // follows the keyboard's model.
    void reload();
    void retranslate();

private:
    void chooseAndOpen();
    bool chooseAndSave();
    void showPackage();
    void showCategory(int index);
    void showMemoryUse();
    void setModified(bool changed);
    const data::KeyboardInfo *packageProfile() const;

    std::unique_ptr<Ui::PackageEditPage> ui;
    file::PackageFile current;
    bool modified = false;
    QList<const data::DataCategory *> categories;
};

}
