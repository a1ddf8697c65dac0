// The picture, animation and colourful-text panels and the media steps of
// the geometry store.

#include "mainwindow/mainform.h"

bool TMAINForm::mediaAreaSteps(TCellBmp*, bool)
{
    return false;
}
