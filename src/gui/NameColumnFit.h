// Lists that fit their width: the other columns take what their contents need and the name column
// what is left, eliding its text; when even that does not fit, the other columns give way too (in
// proportion), so that no column is pushed out of view.
#pragma once

#include <QObject>

class QTreeView;

namespace qel::vkpr::gui {

class NameColumnFit : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(NameColumnFit)

public:
    // Fits `view` from now on (the fitter is the view's child). Holds across model resets.
    static void apply(QTreeView *view, int nameColumn);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NameColumnFit(QTreeView *view, int nameColumn);
    void fit();

    QTreeView *view;
    int nameColumn;
    bool fitting = false;
};

}
