#pragma once

// A small window for a name and a program's path. Nothing in the program opens it yet; it exists
// with its fields and limits so that a later command can.

#include <QDialog>
#include <QLineEdit>

namespace vantrel {

class EditWindow : public QDialog {
    Q_OBJECT

public:
    static constexpr int kNameLength = 20;  // as a profile's name
    static constexpr int kPathLength = 520;

    explicit EditWindow(QWidget* parent);

    QLineEdit* NameEdit() const { return name_; }
    QLineEdit* ExeNameEdit() const { return exeName_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* name_;
    QLineEdit* exeName_;
};

}  // namespace vantrel
