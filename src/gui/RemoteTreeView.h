// A pane that shows data held on the keyboard (or a card) rather than on the computer.
#pragma once

#include "gui/BaseTreeView.h"

namespace qel::vkpr::gui {

class RemoteTreeView : public BaseTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY(RemoteTreeView)

public:
    explicit RemoteTreeView(QWidget *parent = nullptr);
};

}
