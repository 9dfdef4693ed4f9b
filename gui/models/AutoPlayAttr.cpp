/*
 * Gives the AutoPlay column a choice editor over the two play-mode texts, with no free text.
 */
#include "AutoPlayAttr.h"

#include "ComposerConstants.h"

AutoPlayAttr::AutoPlayAttr()
{
    SetEditor(new wxGridCellChoiceEditor(WXSIZEOF(PLAY_MODES), PLAY_MODES, false));
}
