#pragma once
// A handler of commands sent through the scene host (Controller::RegisterCommand). View is the one handler.
#include "framework/shell/Notifier.h"

class ICommand {
  public:
    virtual ~ICommand() = default;
    virtual void Excute(const Notifier& notifier) = 0;
    // The handler's text form in logs: its class name.
    virtual const char* TypeName() const = 0;
};
