// The computer pane of the Transfer page: the main data folder of the settings.
#include "gui/PcTreeView.h"

#include "app/Settings.h"

namespace qel::vkpr::gui {

PcTreeView::PcTreeView(QWidget *parent)
    : LocalTreeView(parent)
{
}

QString PcTreeView::directoryPath() const
{
    return etc::Settings::instance()->mainDataDirectory;
}

}
