/*
 * Gives the loop-mode column a choice editor over the three loop-mode texts, with no free text.
 */
#include "LoopModeAttr.h"

#include "ComposerConstants.h"

LoopModeAttr::LoopModeAttr()
{
    SetEditor(new wxGridCellChoiceEditor(WXSIZEOF(LOOP_MODES), LOOP_MODES, false));
}
