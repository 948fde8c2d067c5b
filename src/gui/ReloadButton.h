// A page's Reload button: a press or a request from the window asks the page's panes to reload.
#pragma once

#include <QPushButton>

namespace qel::vkpr::gui {

class ReloadButton : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY(ReloadButton)

public:
    explicit ReloadButton(QWidget *parent = nullptr);

signals:
    void reloadRequested();

public slots:
    // A reload without a press, so nothing connected to clicked() (the reconnect) runs.
    void request();
};

}
