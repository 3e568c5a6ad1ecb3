#pragma once
// The usual close of a window: a tap on its close button shrinks it away (close type 1). A window wires its
// button here instead of writing the listener again.
namespace eng {
class Button;
class Node;
}  // namespace eng

class CloseButton {
  public:
    // Closes panel with the shrink; nothing when there is no panel or no View.
    static void Close(eng::Node* panel);
    // A click on button closes panel; the listener dies with the panel.
    static void Wire(eng::Button& button, eng::Node* panel);
};
