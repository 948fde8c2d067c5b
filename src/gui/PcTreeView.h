// The computer pane of the Transfer page: the main data folder of the settings.
#pragma once

#include "gui/LocalTreeView.h"

namespace qel::vkpr::gui {

class PcTreeView : public LocalTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY(PcTreeView)

public:
    explicit PcTreeView(QWidget *parent = nullptr);

    // The main data folder as the settings hold it now.
    QString directoryPath() const override;
};

}
