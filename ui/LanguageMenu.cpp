/*
 * Builds one entry per language, finds its text by the number kept in the entry's data, and
 * reports a chosen entry by that same number.
 */
#include "ui/LanguageMenu.h"

#include "core/i18n/LanguageTable.h"
#include "skin/widgets/SkinMenu.h"
#include "ui/UiText.h"

namespace vantrel {

LanguageMenu::LanguageMenu(QWidget* parent) : QMenu(parent) {
    for (int language = 0; language < kLanguageCount; ++language) {
        // Left without text until ApplyCaptions runs.
        addAction(QString())->setData(language);
    }
    DressPopupMenu(this, [this](QAction* item) { emit LanguageChosen(item->data().toInt()); });
}

void LanguageMenu::ApplyCaptions() {
    for (QAction* item : actions()) {
        const LanguageStrings& table = LanguageTable(item->data().toInt());
        item->setText(ToQString(table[static_cast<int>(UiString::LanguageName)]));
    }
}

}  // namespace vantrel
