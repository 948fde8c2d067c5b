// A page's Reload button: a press or a request from the window asks the page's panes to reload.
#include "gui/ReloadButton.h"

namespace qel::vkpr::gui {

ReloadButton::ReloadButton(QWidget *parent)
    : QPushButton(parent)
{
    // Queued after the window's own clicked() handling (a reconnect), so panes reload what it found.
    connect(this, &QPushButton::clicked, this, &ReloadButton::reloadRequested);
}

void ReloadButton::request()
{
    emit reloadRequested();
}

}
