#pragma once
// Whether the main-task panel is closed (its scale is zero): conditions on the task chain and the tutorial
// wait for it. No main-task panel counts as closed.
struct MainTaskState {
    static bool PanelClosed();
};
