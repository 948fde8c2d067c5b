// Shared fixtures of the user data file tests: the current keyboard for a test and the category list.
#pragma once

#include <QList>
#include <QString>

namespace qel::vkpr::data {
class DataCategory;
class KeyboardInfo;
}

namespace filetest {

// Makes a profile and model name current for one scope and restores the previous ones after.
class CurrentKeyboard
{
public:
    CurrentKeyboard(qel::vkpr::data::KeyboardInfo *profile, const QString &modelName);
    ~CurrentKeyboard();

private:
    qel::vkpr::data::KeyboardInfo *previousProfile;
    QString previousModel;
};

struct Keyboard
{
    const char *label;
    qel::vkpr::data::KeyboardInfo *profile;
    QString model;
};

// The selected profiles with a model name of each, and the start-up fallback.
QList<Keyboard> selectedKeyboards();
// Every category, member and group categories alike.
QList<qel::vkpr::data::DataCategory *> allCategories();

}
