#include "tutorial/MainTaskState.h"

bool MainTaskState::PanelClosed() {
    return true;
}
