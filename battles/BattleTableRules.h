#pragma once
// The value rules of the tables the battles read (levels, bounties, the arena), added to the table checks
// before the model is built, so a table the battles cannot use stops start-up naming its file and line.
class BattleTableRules {
  public:
    // Adds the rules (again is harmless).
    static void Add();
};
