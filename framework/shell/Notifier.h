#pragma once
// A command message: what to do and to what. The body is in practice the scene object of the panel to open or
// close (held weakly, so a message kept past its panel's life reads as no panel).
//     Controller::instance->ExcuteCommand(Notifier(Command::ClosePanel, root));
#include <any>

#include "engine/core/Node.h"
#include "framework/shell/Command.h"

struct Notifier {
    Command cmd = Command::OpenPanel;
    std::any body;

    Notifier(Command command, std::any messageBody) : cmd(command), body(std::move(messageBody)) {}
    Notifier(Command command, eng::Node* panel) : cmd(command), body(eng::Ref<eng::Node>(panel)) {}

    // The panel's scene object when the body is one (a node or a node reference that is still alive), else
    // nullptr.
    eng::Node* PanelNode() const {
        if (const auto* r = std::any_cast<eng::Ref<eng::Node>>(&body)) return r->get();
        if (const auto* p = std::any_cast<eng::Node*>(&body)) return (*p && (*p)->IsAlive()) ? *p : nullptr;
        return nullptr;
    }
};
