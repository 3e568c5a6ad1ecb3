#pragma once
// Stand-in until the transmigration lands: no transmigration yet (power factor 1, never animating).
class TransmigrationPanel {
  public:
    // Power factor every profit item applies to its base power.
    static inline float transPower = 1;
    // True while the transmigration animation runs (the main screen's tabs refuse to switch then).
    static inline bool isInTransmigrationAnim = false;
};
