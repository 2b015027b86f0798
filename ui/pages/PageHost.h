#pragma once

// What a page asks of the window around it: the windows it opens and the pointer state of every
// skin once one of them has closed.

#include <QColor>
#include <QDialog>
#include <optional>

#include "core/buttons/ButtonSlot.h"
#include "core/macro/SlotReadBack.h"

namespace vantrel {

class PageHost {
public:
    // Nothing when cancelled.
    virtual std::optional<QColor> ChooseColour(QColor initial) = 0;
    // Tells the user that one button keeps the left click.
    virtual void ShowClickRule() = 0;
    // Runs an editor window on slot; the slot holds the result only on Accepted.
    virtual QDialog::DialogCode RunSlotEditor(SlotEditor editor, ButtonSlot& slot) = 0;
    // A menu or window closed: every skin forgets the pressed state it had.
    virtual void ReleaseMouseState() = 0;

protected:
    ~PageHost() = default;
};

}  // namespace vantrel
