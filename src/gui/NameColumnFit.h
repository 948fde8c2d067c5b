// Lists that fit their width: one column (the name) takes what the others leave and elides its text,
// so that a long name never pushes the size or date columns out of view.
#pragma once

class QTreeView;

namespace qel::vkpr::gui {

class NameColumnFit
{
public:
    // The other columns fit their contents; `nameColumn` stretches. Holds across model resets.
    static void apply(QTreeView *view, int nameColumn);
};

}
