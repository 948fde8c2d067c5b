// Marks on a keyboard pane's rows: for an area a snapshot saw under the name it shows now, whether
// an identical copy of that data is on the computer or it is held only in the Vault. It watches the
// pane's rows from outside, so the pane itself knows nothing of the library.
#pragma once

#include "file/KeyboardCopies.h"

#include <QObject>
#include <QPointer>

class QModelIndex;

namespace qel::vkpr::gui {

class KeyboardTreeView;
class LibraryPanel;

class KeyboardCopyMarks : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(KeyboardCopyMarks)

public:
    // On the name item: the file::KeyboardCopies::State of the row (absent while unknown).
    static constexpr int StateRole = Qt::UserRole + 41;

    // Lives as long as `view`; reads the index of `library` and follows its scans.
    KeyboardCopyMarks(KeyboardTreeView *view, LibraryPanel *library);

public slots:
    // Reads the index again and marks every row.
    void refresh();

private:
    void markRows(int first, int last);
    void onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    QPointer<KeyboardTreeView> view;
    QPointer<LibraryPanel> library;
    file::KeyboardCopies copies;
    bool loaded = false;
    bool marking = false;
};

}
