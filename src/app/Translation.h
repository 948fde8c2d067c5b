// The user's language: the program's own texts and Qt's (standard buttons, file dialogs) in the
// language of the system locale, when a translation exists; English otherwise.
#pragma once

#include <QLocale>

namespace qel::vkpr::etc {

class Translation
{
public:
    // Replaces the installed translation by the one for locale. Windows that are open receive a
    // language change and set their texts again. Returns false when there is none of ours for the
    // locale; the English texts' plural forms are installed then.
    static bool install(const QLocale &locale = QLocale::system());
    // Back to the texts as written in the source.
    static void remove();
};

}
