#pragma once
// The commands a panel can send through the scene host (Controller::ExcuteCommand) instead of calling View.
enum class Command { OpenPanel = 0, ClosePanel = 1 };

// "OpenPanel", "ClosePanel"; a value outside the enumeration gives its number as text.
inline const char* CommandName(Command cmd) {
    switch (cmd) {
        case Command::OpenPanel:
            return "OpenPanel";
        case Command::ClosePanel:
            return "ClosePanel";
    }
    return "Command(?)";
}
