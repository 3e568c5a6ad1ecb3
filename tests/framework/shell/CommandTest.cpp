// The command registry of the scene host: panels opened and closed by command.
#include <gtest/gtest.h>

#include "framework/shell/Controller.h"
#include "tests/framework/shell/ShellFixture.h"

namespace {

// Notes each command it gets as "tag:command" in a list shared by several handlers, so that the
// list shows the order they ran in. The list belongs to the test and has to outlive the handler.
class RecordingHandler final : public ICommand {
  public:
    RecordingHandler(std::vector<std::string>* order, std::string tag)
        : order_(order), tag_(std::move(tag)) {}
    void Excute(const Notifier& n) override { order_->push_back(tag_ + ":" + CommandName(n.cmd)); }
    const char* TypeName() const override { return "RecordingHandler"; }

  private:
    std::vector<std::string>* order_;
    std::string tag_;
};

}  // namespace

TEST_F(ShellTest, ViewIsRegisteredForBothPanelCommands) {
    Controller& c = *Controller::instance;
    for (Command cmd : {Command::OpenPanel, Command::ClosePanel}) {
        SCOPED_TRACE(CommandName(cmd));
        ASSERT_EQ(c.commandDic[cmd].size(), 1u);
        // The registry holds ICommand pointers, so the View is converted to that base before the
        // two are compared.
        EXPECT_EQ(c.commandDic[cmd][0], static_cast<ICommand*>(View::instance));
    }
}

TEST_F(ShellTest, CommandsOpenAndCloseWithTypeOne) {
    eng::Node* p = MakePanel("arenaPanel");
    Controller::instance->ExcuteCommand(Notifier(Command::OpenPanel, p));
    EXPECT_TRUE(View::instance->IsOpen(p));
    // The command carries no animation type. This starting scale of 0.7 and the immediate hiding
    // below are how type 1 shows.
    EXPECT_EQ(p->localScale, (eng::Vec3{0.7f, 0.7f, 0}));
    game.RunSeconds(0.3);
    EXPECT_EQ(p->localScale, (eng::Vec3{1, 1, 1}));
    Controller::instance->ExcuteCommand(Notifier(Command::ClosePanel, p));
    EXPECT_FALSE(View::instance->IsOpen(p));
    EXPECT_EQ(p->localScale, (eng::Vec3{0, 0, 0}));
}

TEST_F(ShellTest, CommandBodyThatIsNotAPanelOpensNothing) {
    // Stated before the commands run, so that the logged errors count as expected.
    game.ExpectErrors("View::OpenPanel: no panel given");
    // The body holds an int, not a node, so the handler finds no panel in it.
    Controller::instance->ExcuteCommand(Notifier(Command::OpenPanel, std::any(42)));
    eng::Node* gone = MakePanel("gone");
    // The message is built while the panel still lives and is handled only after the panel is
    // destroyed. The handler must notice this and not open a dead node.
    Notifier late(Command::OpenPanel, gone);
    eng::Destroy(gone);
    Controller::instance->ExcuteCommand(late);  // the panel went before the message was handled
    EXPECT_FALSE(View::instance->AnyPanelOpen());
}

TEST_F(ShellTest, SecondRegistrationOfAHandlerIsLoggedAndIgnored) {
    game.ExpectErrors("Repeat Register : OpenPanel\nObject :View");
    Controller::instance->RegisterCommand(Command::OpenPanel, View::instance);
    EXPECT_EQ(Controller::instance->commandDic[Command::OpenPanel].size(), 1u);
    // The panel opens once per command, not twice.
    eng::Node* p = MakePanel("p");
    // Drops the reports made so far, so the count below covers this one command.
    game.analytics().Clear();
    Controller::instance->ExcuteCommand(Notifier(Command::OpenPanel, p));
    EXPECT_EQ(game.analytics().Count("Track", "OpenPanel"), 1);
}

TEST_F(ShellTest, HandlersRunInRegistrationOrderAndAnUnhandledCommandDoesNothing) {
    Controller& c = *Controller::instance;
    std::vector<std::string> order;
    RecordingHandler first(&order, "first"), second(&order, "second");
    // Takes the View's own registration out, which leaves the command without a handler at first
    // and later with the two recorders alone.
    c.commandDic.erase(Command::ClosePanel);
    c.ExcuteCommand(Notifier(Command::ClosePanel, std::any()));  // no handler: nothing at all
    c.RegisterCommand(Command::ClosePanel, &first);
    c.RegisterCommand(Command::ClosePanel, &second);
    c.ExcuteCommand(Notifier(Command::ClosePanel, std::any()));
    EXPECT_EQ(order, (std::vector<std::string>{"first:ClosePanel", "second:ClosePanel"}));
    // The registry keeps plain pointers to the two handlers on this test's stack, so they must be
    // taken out before the test returns.
    c.commandDic.erase(Command::ClosePanel);
}
