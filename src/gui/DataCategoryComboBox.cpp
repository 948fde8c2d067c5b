// The "User Data Category" selector: "All Categories" and the categories the current keyboard lists.
#include "gui/DataCategoryComboBox.h"

#include "data/AllDataCategory.h"
#include "data/KeyboardInfo.h"

#include <QEvent>
#include <QSignalBlocker>

namespace qel::vkpr::gui {

// The mask property starts as all categories. With a null profile, the list holds only "All
// Categories".
DataCategoryComboBox::DataCategoryComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setProperty(data::DataCategory::categoryMaskProperty, data::DataCategory::allCategoriesMask());
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, &DataCategoryComboBox::onIndexChanged);
    reloadList(nullptr);
}

const data::DataCategory *DataCategoryComboBox::currentCategory() const
{
    const int index = currentIndex();
    // An index of -1 (an empty box) or one past the list falls back to the all-data category.
    return index >= 0 && index < categories.size() ? categories.at(index) : data::AllDataCategory::instance();
}

void DataCategoryComboBox::reloadList(const data::KeyboardInfo *profile)
{
    // categories[i] always belongs to combo item i. The previous choice is remembered by pointer,
    // and if the new profile lacks it, index 0 is chosen.
    const data::DataCategory *previous = categories.isEmpty() ? nullptr : currentCategory();
    {
        // Signals are blocked so that clear and addItem do not run onIndexChanged against a
        // half-built list. The single call after the block runs even when the choice is unchanged.
        const QSignalBlocker blocker(this);
        clear();
        categories.clear();
        categories.append(data::AllDataCategory::instance());
        addItem(data::AllDataCategory::instance()->smallIcon(), tr("All Categories"));
        if (profile) {
            for (const data::CategoryAreas &areas : profile->categoryAreas()) {
                if (!areas.listed || !areas.category)
                    continue;
                categories.append(areas.category);
                addItem(areas.category->smallIcon(), areas.category->translatedName());
            }
        }
        const int keep = categories.indexOf(previous);
        setCurrentIndex(keep >= 0 ? keep : 0);
    }
    onIndexChanged(currentIndex());
}

void DataCategoryComboBox::changeEvent(QEvent *event)
{
    // Item 0 takes the fixed "All Categories" text, and the others take their category's
    // translated name.
    if (event->type() == QEvent::LanguageChange) {
        if (count() > 0)
            setItemText(0, tr("All Categories"));
        for (int i = 1; i < count() && i < categories.size(); ++i)
            setItemText(i, categories.at(i)->translatedName());
    }
    QComboBox::changeEvent(event);
}

void DataCategoryComboBox::onIndexChanged(int)
{
    const data::DataCategory *category = currentCategory();
    // The property holds either the all-categories mask or a one-entry list with the chosen
    // category's upper name, and categoryChanged follows.
    setProperty(data::DataCategory::categoryMaskProperty,
                category == data::AllDataCategory::instance() ? data::DataCategory::allCategoriesMask()
                                                              : QStringList{category->upperName()});
    emit categoryChanged(category);
}

}
