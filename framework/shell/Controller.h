#pragma once
// The scene host of the game scene: one component on the host object, kept across scene loads. It builds
// Music and View, drives View every frame, saves the offline and online time on pause, starts View's resume
// routine, hosts the counted ticks and waits of every feature, and keeps the command registry:
//     eng::RoutineHandle h = Controller::instance->StartCoroutine(Tool::instance().StartTimeDown(3, 1, tick,
//     end)); Controller::instance->StopCoroutine(h);
//     Controller::instance->ExcuteCommand(Notifier(Command::OpenPanel, panelRoot));
// A routine hosted here ends when its starter stops it or when the host is destroyed.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "framework/shell/Command.h"
#include "framework/shell/ICommand.h"
#include "framework/shell/Notifier.h"

class Music;
class View;

class Controller final : public eng::Component {
  public:
    // The one scene host (nullptr before the game scene and after the host is destroyed).
    static Controller* instance;

    // Handlers by command, in registration order. View registers itself for both commands.
    std::map<Command, std::vector<ICommand*>> commandDic;
    // The game scene's canvas (the first canvas of the scene); View is built on it.
    eng::Ref<eng::Node> root;

    Controller();
    ~Controller() override;

    // Appends the handler; the same handler twice for one command logs "Repeat Register : <cmd>\nObject
    // :<type>" and changes nothing. A null handler is refused (logged).
    void RegisterCommand(Command cmd, ICommand* command);
    // Hands the message to every handler of its command, first registered first; no handler: nothing happens.
    void ExcuteCommand(const Notifier& notifier);

    // Runs a routine on the host (its first step runs at once). Returns an empty handle when the host is
    // gone.
    eng::RoutineHandle StartCoroutine(eng::RoutineStep step);
    // Stops a routine started here: neither its next step nor its end runs. An empty or ended handle is
    // ignored.
    void StopCoroutine(eng::RoutineHandle handle);
    bool IsCoroutineRunning(eng::RoutineHandle handle) const;

    // Starts View's resume routine with the pause flag (its work comes at the end of the frame, only when
    // false).
    void StartResume(bool pause);

    Music* music() const { return music_.get(); }
    View* view() const { return view_.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    const char* TypeName() const override { return "Controller"; }

  private:
    void SavePauseTimes();
    void SendUserProperties(int onlineTime);

    std::unique_ptr<Music> music_;
    std::unique_ptr<View> view_;
};
