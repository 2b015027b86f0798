#pragma once

// The menu of the five languages, each named in its own language.

#include <QMenu>

namespace vantrel {

class LanguageMenu : public QMenu {
    Q_OBJECT

public:
    explicit LanguageMenu(QWidget* parent = nullptr);

    void ApplyCaptions();

signals:
    void LanguageChosen(int language);
};

}  // namespace vantrel
