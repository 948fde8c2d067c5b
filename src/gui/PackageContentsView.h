// What a package holds: the areas of one category (files dropped on an area become its content),
// or every filled area of every category. Delete removes the selected entries.
#pragma once

#include <QTreeView>

class QStandardItemModel;
class QMimeData;

namespace qel::vkpr::data {
class DataCategory;
class KeyboardInfo;
}

namespace qel::vkpr::file {
class PackageFile;
}

namespace qel::vkpr::gui {

class PackageContentsView : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY(PackageContentsView)

public:
    enum class Mode { CurrentCategory, AllCategories };
    static constexpr int KeyRole = Qt::UserRole + 1;
    static constexpr int AreaRole = Qt::UserRole + 2;

    explicit PackageContentsView(QWidget *parent = nullptr);

    void setMode(Mode mode);
    // The package shown and edited (not owned) and the keyboard whose areas it fills.
    void setPackage(file::PackageFile *package, const data::KeyboardInfo *profile);
    void setCategory(const data::DataCategory *category);
    const data::DataCategory *category() const { return current; }
    QStandardItemModel *contentsModel() const { return items; }

    // The i-th file goes to row + i of the shown category; files the keyboard would not take are
    // refused with the file message. True when anything changed.
    bool placeFiles(int row, const QStringList &paths);
    bool removeSelected();

signals:
    void packageChanged();

public slots:
    void reload();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool acceptsDropAt(const QPoint &pos, const QMimeData *mime) const;
    static QStringList localFiles(const QMimeData *mime);

    QStandardItemModel *items;
    Mode mode = Mode::CurrentCategory;
    file::PackageFile *package = nullptr;
    const data::KeyboardInfo *profile = nullptr;
    const data::DataCategory *current = nullptr;
};

}
