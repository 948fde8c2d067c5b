// The "User Data Category" selector: "All Categories" and the categories the current keyboard lists.
#pragma once

#include <QComboBox>
#include <QList>

namespace qel::vkpr::data {
class DataCategory;
class KeyboardInfo;
}

namespace qel::vkpr::gui {

class DataCategoryComboBox : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY(DataCategoryComboBox)

public:
    explicit DataCategoryComboBox(QWidget *parent = nullptr);

    // The chosen category; the all-data category for "All Categories".
    const data::DataCategory *currentCategory() const;

signals:
    void categoryChanged(const qel::vkpr::data::DataCategory *category);

public slots:
    // Lists "All Categories" and the profile's listed categories, keeping the choice when the new profile has it.
    void reloadList(const qel::vkpr::data::KeyboardInfo *profile);

protected:
    void changeEvent(QEvent *event) override;

private:
    void onIndexChanged(int index);

    QList<const data::DataCategory *> categories;
};

}
